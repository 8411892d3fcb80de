#pragma once
// A page of the main window: its widgets, the core operations its buttons call, and the redraw
// from the session's records. Pages never compute what the core already formats.
#include <QWidget>

#include <functional>

#include "app/Session.h"

namespace lumenor {

class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(Session& session, QWidget* parent = nullptr) : QWidget(parent), S(session) {}
    // Redraws the page from the records (the page's UpdatePageN).
    virtual void UpdatePage() {}

    // Where the person chose the meter of the page's operations: page 1's address fields. The
    // main form sets it.
    std::function<AddressChoice()> Addressing;

protected:
    // A button's operation on a meter: nothing it throws reaches the event loop, and its requests
    // go to the meter Addressing names.
    void OnMeter(const std::function<void()>& operation);

    Session& S;
};

}  // namespace lumenor
