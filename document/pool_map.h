#pragma once
// Runs a function on every item of a sequence on Qt's global thread pool and returns
// once all have run: the one way bands and slices are handed to the pool.
//
// What the items wrote reaches the caller through the pool's wait itself. The wait
// goes through Qt's own locks, which a race checker cannot look into, so it would take
// every read of the results after the wait, and every free of what the items read,
// for a race. Each item therefore also publishes its end through an atomic (release)
// that the caller reads once the wait is over (acquire): the same hand-over, said in
// code the checker follows, at one atomic add per item.

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cstddef>

namespace Document {

template <typename Sequence, typename Fn>
void MapOnPool(Sequence& items, const Fn& fn)
{
    std::atomic<size_t> done{0};
    QtConcurrent::blockingMap(items, [&fn, &done](auto& item) {
        fn(item);
        done.fetch_add(1, std::memory_order_release);
    });
    (void)done.load(std::memory_order_acquire);
}

// The same, for a caller that must keep doing something while it waits (a progress
// window's heartbeat): `whileWaiting` is called until every item has run.
template <typename Sequence, typename Fn, typename WhileWaiting>
void MapOnPool(Sequence& items, const Fn& fn, const WhileWaiting& whileWaiting)
{
    std::atomic<size_t> done{0};
    QFuture<void> mapped = QtConcurrent::map(items, [&fn, &done](auto& item) {
        fn(item);
        done.fetch_add(1, std::memory_order_release);
    });
    while (!mapped.isFinished())
        whileWaiting();
    mapped.waitForFinished();
    (void)done.load(std::memory_order_acquire);
}

} // namespace Document
