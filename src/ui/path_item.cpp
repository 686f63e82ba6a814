/*
 * Turns path text into a painter path once, when the text is set, and fills that stored outline on
 * each repaint. A small reader walks the text: the parser takes a letter, then pulls the numbers
 * it needs. Setters ignore an unchanged value; otherwise they schedule a repaint and signal QML.
 */
#include "ui/path_item.h"

#include <QPainter>

namespace reelwarden::ui {
namespace {

class CommandReader {
public:
    explicit CommandReader(const QString& text) : text_(text) {}

    void skip_separators() {
        while (at_ < text_.size() && (text_[at_].isSpace() || text_[at_] == u',')) ++at_;
    }
    bool done() {
        skip_separators();
        return at_ >= text_.size();
    }
    // Takes the next character unchecked, so done() must have returned false just before; that
    // call also skips the separators.
    QChar command() { return text_[at_++]; }
    std::optional<qreal> number() {
        skip_separators();
        const qsizetype start = at_;
        // Takes the longest run of number characters, so 1-2 is one run and fails to convert; a
        // letter here gives an empty run, which fails too.
        while (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == u'.' || text_[at_] == u'-' ||
                                      text_[at_] == u'+' || text_[at_] == u'e' || text_[at_] == u'E'))
            ++at_;
        bool ok = false;
        const qreal value = QStringView(text_).mid(start, at_ - start).toDouble(&ok);
        if (!ok) return std::nullopt;
        return value;
    }

private:
    const QString& text_;
    qsizetype at_ = 0;
};

}  // namespace

std::optional<QPainterPath> parse_path_commands(const QString& commands) {
    QPainterPath path;
    CommandReader reader(commands);
    while (!reader.done()) {
        const QChar command = reader.command();
        if (command == u'Z') {
            path.closeSubpath();
            continue;
        }
        // Each coordinate pair needs its own letter: in L 1 2 3 4 the 3 is read as a command and
        // rejects the text.
        if (command != u'M' && command != u'L') return std::nullopt;
        const auto x = reader.number();
        const auto y = x ? reader.number() : std::nullopt;
        if (!y) return std::nullopt;
        if (command == u'M')
            path.moveTo(*x, *y);
        else
            path.lineTo(*x, *y);
    }
    return path;
}

PathItem::PathItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PathItem::set_commands(const QString& commands) {
    if (commands == commands_) return;
    commands_ = commands;
    // Bad text clears the previous outline instead of leaving it on screen.
    outline_ = parse_path_commands(commands).value_or(QPainterPath());
    update();
    Q_EMIT commands_changed();
}

void PathItem::set_view_width(qreal width) {
    if (width == view_width_) return;
    view_width_ = width;
    update();
    Q_EMIT view_width_changed();
}

void PathItem::set_view_height(qreal height) {
    if (height == view_height_) return;
    view_height_ = height;
    update();
    Q_EMIT view_height_changed();
}

void PathItem::set_fill_color(const QColor& color) {
    if (color == fill_color_) return;
    fill_color_ = color;
    update();
    Q_EMIT fill_color_changed();
}

void PathItem::paint(QPainter* painter) {
    if (outline_.isEmpty() || view_width_ <= 0 || view_height_ <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    // With a view 100 wide on an item 250 wide, x 40 lands at 100.
    painter->scale(width() / view_width_, height() / view_height_);
    painter->fillPath(outline_, fill_color_);
}

}  // namespace reelwarden::ui
