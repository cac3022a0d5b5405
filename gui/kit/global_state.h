#pragma once
// Application-wide input capture for one receiver (the position picker's pipette and
// cross), and the program's set of mouse cursors.

#include <QCursor>
#include <QObject>

class QEvent;

// Added as a further base by a class that wants to capture input.
class IGlobalStateReceiver {
public:
    virtual ~IGlobalStateReceiver() = default;

    virtual void OnGlobalStateStart() {}
    // The capture has ended because the receiver said so.
    virtual void OnGlobalStateStop() {}
    // Sees each captured event: false swallows it and goes on capturing; true ends the
    // capture and lets this event through.
    virtual bool eventFilter(QObject* watched, QEvent* event) = 0;
};

// While it filters, every mouse press, release and double click, every key press and
// release and every drop anywhere in the application goes to the receiver first.
class CGlobalState : public QObject {
    Q_OBJECT
public:
    // Replaces a running capture (its receiver is not told) and starts a new one.
    static void Start(IGlobalStateReceiver* receiver);
    // Deletes the running instance, if any; the receiver is not told.
    static void Stop();

    ~CGlobalState() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CGlobalState(IGlobalStateReceiver* receiver);

    IGlobalStateReceiver* m_pReceiver;
};

extern CGlobalState* g_pGlobalState;

// The cursors, filled by InitCursors (once, while the main window is built) from the
// embedded pictures, or drawn when a picture is missing. Every picture is 32 x 32.
extern QCursor g_CursorArrow;
extern QCursor g_CursorPipette;
extern QCursor g_CursorClosedHand;
extern QCursor g_CursorOpenHand;
extern QCursor g_CursorCross;
extern QCursor g_CursorPaint;
extern QCursor g_CursorPaintStamp;
extern QCursor g_CursorSmooth;
extern QCursor g_CursorSmoothStamp;
extern QCursor g_CursorDeGhost;
extern QCursor g_CursorClear;
extern QCursor g_CursorClearStamp;
extern QCursor g_CursorDragDirection;

void InitCursors();
// Releases the cursor pictures; also runs when the application object ends.
void ReleaseCursors();
