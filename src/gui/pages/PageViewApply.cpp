/*
 * Walks the items of a page view and writes each one to the child widget with the matching name
 * and type. ApplyPageView handles fields, labels and check boxes, while ApplyPageChecks limits
 * itself to check boxes and so keeps text typed in the fields. An item without a matching widget
 * is skipped.
 */
#include "pages/PageViewApply.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace lumenor {
namespace {

template <typename W>
W* Find(QWidget& page, const std::string& name) {
    return page.findChild<W*>(QString::fromStdString(name));
}

void ApplyCheck(QWidget& page, const PageItem& item) {
    if (auto* box = Find<QCheckBox>(page, item.Control)) {
        box->setChecked(item.Checked);
        // Visibility goes one way: an item can hide its box, but a later visible item does not
        // show it again.
        if (!item.Visible) box->setVisible(false);
    }
}

}  // namespace

void ApplyPageView(QWidget& page, const PageView& view) {
    for (const PageItem& item : view.Items) {
        const QString text = QString::fromStdString(item.Text);
        switch (item.Type) {
            case PageItem::Kind::Field:
                if (auto* edit = Find<QLineEdit>(page, item.Control)) {
                    edit->setText(text);
                    // setText leaves the cursor at the end, which would scroll a long text to its
                    // tail.
                    edit->setCursorPosition(0);
                }
                break;
            case PageItem::Kind::Label:
                if (auto* label = Find<QLabel>(page, item.Control)) label->setText(text);
                break;
            case PageItem::Kind::Check:
                ApplyCheck(page, item);
                break;
        }
    }
}

void ApplyPageChecks(QWidget& page, const PageView& view) {
    for (const PageItem& item : view.Items)
        if (item.Type == PageItem::Kind::Check) ApplyCheck(page, item);
}

}  // namespace lumenor
