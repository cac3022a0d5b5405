#pragma once
// A right click on a list as the user makes it: the context menu opens modally, the
// helper reads its entries while it is open and chooses one of them (or none).

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Right-clicks pos of the list's viewport. Returns the entries of the menu that
// opened (separators as "|"; empty when none opened) after choosing the entry with
// the text choose, or closing the menu when choose is empty or not offered.
inline QStringList RightClickMenu(QAbstractItemView* list, QPoint pos, const QString& choose = QString())
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            texts.append(a->isSeparator() ? QStringLiteral("|") : a->text());
            if (!choose.isEmpty() && a->text() == choose && a->isVisible() && a->isEnabled())
                chosen = a;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    poll.start();
    // The press selects the row; the window system then asks for the context menu,
    // which the offscreen platform leaves to the caller.
    QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(list->viewport(), &request);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QApplication::processEvents();
    return texts;
}

// The centre of row r of the list, in viewport coordinates (the row scrolled into view).
inline QPoint RowCentre(QAbstractItemView* list, int r)
{
    const QModelIndex index = list->model()->index(r, 0);
    list->scrollTo(index);
    return list->visualRect(index).center();
}
