#pragma once
// A page of the main window: its widgets, the core operations its buttons call, and the redraw
// from the session's records. Pages never compute what the core already formats.
#include <QWidget>

#include "app/Session.h"

namespace lumenor {

class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(Session& session, QWidget* parent = nullptr) : QWidget(parent), S(session) {}
    // Redraws the page from the records (the page's UpdatePageN).
    virtual void UpdatePage() {}

protected:
    Session& S;
};

}  // namespace lumenor
