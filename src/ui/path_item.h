#pragma once
// Fills one outline given as path commands in a view box, scaled onto the item: the loupe's
// waveforms and histograms (Qt 6.4's Shape would need a path element per command).
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QString>
#include <optional>

namespace reelwarden::ui {

// Absolute move, line and close commands ("M 0 150 L 1 20.5 … Z", letters may touch their numbers);
// nothing for any other command or a number missing, so a damaged text draws nothing rather than
// a wrong shape.
std::optional<QPainterPath> parse_path_commands(const QString& commands);

class PathItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString commands READ commands WRITE set_commands NOTIFY commands_changed)
    Q_PROPERTY(qreal view_width READ view_width WRITE set_view_width NOTIFY view_width_changed)
    Q_PROPERTY(qreal view_height READ view_height WRITE set_view_height NOTIFY view_height_changed)
    Q_PROPERTY(QColor fill_color READ fill_color WRITE set_fill_color NOTIFY fill_color_changed)
public:
    explicit PathItem(QQuickItem* parent = nullptr);

    QString commands() const { return commands_; }
    void set_commands(const QString& commands);
    qreal view_width() const { return view_width_; }
    void set_view_width(qreal width);
    qreal view_height() const { return view_height_; }
    void set_view_height(qreal height);
    QColor fill_color() const { return fill_color_; }
    void set_fill_color(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void commands_changed();
    void view_width_changed();
    void view_height_changed();
    void fill_color_changed();

private:
    QString commands_;
    QPainterPath outline_;
    qreal view_width_ = 100;
    qreal view_height_ = 100;
    QColor fill_color_ = Qt::black;
};

}  // namespace reelwarden::ui
