#pragma once

#include <QLabel>

// A label or picture that the reader clicks: a text label that toggles a box, or a clickable image
// drawn from one of the program's SVG pictures.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);
    // A picture of the given size, drawn from the resource at path (":/velmora/...").
    ClickLabel(const QString& picture, QSize size, const QString& toolTip, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_pressed = false;
};
