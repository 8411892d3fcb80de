#include "controls/PasswordEcho.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace lumenor {
namespace {

// The application's style with one hint changed; only the password fields use it, so nothing else
// of the look changes.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* StarStyle() {
    // One for all fields, owned by the application so that it outlives every window.
    static QPointer<QStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void SetPasswordEcho(QLineEdit& edit) {
    edit.setStyle(StarStyle());
    edit.setEchoMode(QLineEdit::Password);
}

}  // namespace lumenor
