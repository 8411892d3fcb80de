#pragma once
// What a page shows, computed from the records: the texts of its fields and labels and the marks
// of its check boxes, in page order, each under its control's name. The window copies them into
// its widgets; the command line prints them.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumenor {

struct PageItem {
    enum class Kind { Field, Label, Check };
    Kind Type = Kind::Field;
    std::string Control;  // the widget's name
    std::string Caption;  // its label or caption as the page shows it
    std::string Text;     // fields and labels
    bool Checked = false; // check boxes
    bool Visible = true;
};

struct PageView {
    std::vector<PageItem> Items;

    const PageItem& operator[](std::string_view control) const {
        for (const PageItem& item : Items)
            if (item.Control == control) return item;
        throw std::out_of_range("no control " + std::string(control));
    }
    void Field(std::string control, std::string caption, std::string text) {
        Items.push_back({PageItem::Kind::Field, std::move(control), std::move(caption), std::move(text)});
    }
    void Label(std::string control, std::string text) {
        Items.push_back({PageItem::Kind::Label, std::move(control), {}, std::move(text)});
    }
    void Check(std::string control, std::string caption, bool checked, bool visible = true) {
        Items.push_back({PageItem::Kind::Check, std::move(control), std::move(caption), {}, checked, visible});
    }
};

}  // namespace lumenor
