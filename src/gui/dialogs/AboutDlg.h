#pragma once
// "О программе": the program's name and version.
#include <QDialog>

namespace lumenor {

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget* parent = nullptr);
};

}  // namespace lumenor
