#pragma once
// A page hosted as the window hosts it (a tab of the fixed-size window) on a session with a
// recording user interface whose clock is fixed, and checks that hold for every page: nothing
// clipped or outside the page, every control named by the caption the user sees.
#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "../controls/WidgetSupport.h"
#include "app/Session.h"
#include "controls/BeDateTime.h"
#include "controls/BeListView.h"
#include "support/ProgramFilesIn.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "gui/TestOutput.h"

namespace lumenor::test {

class FixedClockUi : public RecordingUi {
public:
    TDateTime CurrentTime() const override { return Clock; }
    TDateTime Clock = EncodeDateTime(2014, 3, 10, 12, 0, 0);
};

// The room the page control gets in the window: the fixed client area less the menu, the status
// strip and the margins, rounded down.
inline constexpr int PageAreaWidth = 896;
inline constexpr int PageAreaHeight = 476;

class PageHost {
public:
    PageHost() : session(ui, ProgramFilesIn(dir)) { tabs.resize(PageAreaWidth, PageAreaHeight); }

    template <class TPageClass>
    TPageClass* Add(const QString& caption) {
        auto* page = new TPageClass(session, &tabs);
        tabs.addTab(page, caption);
        return page;
    }
    bool Show() { return ShowActive(tabs); }
    // Keeps the picture in the build folder to be looked at.
    bool SaveShot(const QString& file) {
        return tabs.grab().toImage().save(TestOutputFile(file));
    }

    TempDir dir;
    FixedClockUi ui;
    Session session;
    QTabWidget tabs;
};

inline QString WithoutMnemonic(QString text) { return text.remove(u'&'); }

inline QString NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

// The header shortens a caption that does not fit its column; none of ours may need it.
inline void ExpectHeaderCaptionsFit(const TBeListView& list) {
    constexpr int TextRoom = 4 - 5;  // the column's padding less the header's indents and border
    const QFontMetrics metrics(list.HeaderFont());
    for (const TBeListViewHeaderItem& item : list.Header().Items) {
        if (!item.Visible) continue;
        EXPECT_LE(metrics.horizontalAdvance(item.Caption), item.Width + TextRoom)
            << NameOf(&list).toStdString() << " column " << item.Name.toStdString();
    }
}

// Every shown control lies inside the page and gets at least the room its text needs.
inline void ExpectFitsWithoutClipping(QWidget* page) {
    const QSize least = page->minimumSizeHint();
    EXPECT_GE(page->width(), least.width()) << "the page needs more room than the window gives it";
    EXPECT_GE(page->height(), least.height()) << "the page needs more room than the window gives it";
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || w->isWindow()) continue;
        const QRect area(w->mapTo(page, QPoint(0, 0)), w->size());
        EXPECT_TRUE(page->rect().contains(area)) << NameOf(w).toStdString() << " lies outside the page";
        QSize needed = w->minimumSizeHint();
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap())
            needed = {0, label->heightForWidth(label->width())};
        else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w))
            needed = w->sizeHint();
        EXPECT_GE(w->width(), needed.width()) << NameOf(w).toStdString() << " is clipped";
        EXPECT_GE(w->height(), needed.height()) << NameOf(w).toStdString() << " is clipped";
        if (auto* list = qobject_cast<TBeListView*>(w)) ExpectHeaderCaptionsFit(*list);
    }
}

// Buttons speak their caption; a field or list speaks the caption of the label that names it.
inline void ExpectNamedByCaption(QWidget* page) {
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        EXPECT_EQ(b->accessibleName(), WithoutMnemonic(b->text())) << NameOf(b).toStdString();
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->buddy()) continue;
        EXPECT_EQ(label->buddy()->accessibleName(), WithoutMnemonic(label->text()).trimmed())
            << NameOf(label->buddy()).toStdString();
    }
    for (QWidget* field : page->findChildren<QWidget*>()) {
        const bool isField = qobject_cast<TBeListView*>(field) || qobject_cast<TBeDateTime*>(field) ||
                             qobject_cast<QComboBox*>(field);
        if (isField) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << NameOf(field).toStdString() << " has no name";
        }
    }
}

// The names of the controls that Tab reaches, in the order it reaches them from the page's start.
inline QStringList TabOrder(QWidget* page) {
    QStringList names;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) && page->isAncestorOf(w))
            names << NameOf(w);
    }
    return names;
}

struct ExpectedColumn {
    const char* Name;
    const char* Caption;
    int Width;
    bool Visible;
    int DataType;
};

// The list's header is exactly these columns, it holds no rows and selected rows take the
// window's colour.
inline void ExpectColumns(TBeListView* view, std::initializer_list<ExpectedColumn> columns) {
    ASSERT_NE(view, nullptr);
    const TBeListViewHeader& header = view->Header();
    ASSERT_EQ(header.Count(), static_cast<int>(columns.size())) << NameOf(view).toStdString();
    int c = 1;
    for (const ExpectedColumn& e : columns) {
        const TBeListViewHeaderItem& item = header.Item(c++);
        SCOPED_TRACE(NameOf(view).toStdString() + " column " + e.Name);
        EXPECT_EQ(item.Name, QString::fromUtf8(e.Name));
        EXPECT_EQ(item.Caption, QString::fromUtf8(e.Caption));
        EXPECT_EQ(item.Width, e.Width);
        EXPECT_EQ(item.Visible, e.Visible);
        EXPECT_EQ(item.DataType, e.DataType);
    }
    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_EQ(view->Colors().ItemSelectedBk, QColor(92, 116, 151));
}

}  // namespace lumenor::test
