// The picture beside the orientation options: a sheet standing upright (縦) or lying on its side (横).
#pragma once

#include <QWidget>

namespace tw::print {

class SheetPicture : public QWidget {
    Q_OBJECT
public:
    explicit SheetPicture(QWidget* parent = nullptr);

    bool lying() const { return m_lying; }
    void setLying(bool lying);

    QSize sizeHint() const override { return QSize(48, 48); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lying = false;
};

} // namespace tw::print
