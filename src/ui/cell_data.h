#pragma once
// One item as a card shows it: a contact-sheet cell, or a card of the loupe's strip, which leaves `line2`
// and `line3` empty. The card shows nothing else.
#include <QImage>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

namespace reelwarden::ui {

struct CellData {
    Q_GADGET
    QML_VALUE_TYPE(cellData)
    Q_PROPERTY(QList<float> peaks MEMBER peaks)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString extension MEMBER extension)
    Q_PROPERTY(QString duration MEMBER duration)
    Q_PROPERTY(QString line1 MEMBER line1)
    Q_PROPERTY(QString line2 MEMBER line2)
    Q_PROPERTY(QString line3 MEMBER line3)
    Q_PROPERTY(QImage thumbnail MEMBER thumbnail)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(int color_label MEMBER color_label)
    Q_PROPERTY(int rating MEMBER rating)
    Q_PROPERTY(bool circled MEMBER circled)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool has_thumbnail MEMBER has_thumbnail)
    Q_PROPERTY(bool has_peaks MEMBER has_peaks)
    // The thumbnail's own pixel size, which QML cannot read from the image itself.
    Q_PROPERTY(QSizeF thumbnail_natural_size READ thumbnail_natural_size)

public:
    QList<float> peaks;  // one level per waveform column, 1 the full height; empty without a waveform
    QString name;        // the representative file's name, as assistive technology reads the card
    QString extension;   // "ARW+JPG"
    QString duration;    // "00:01:05"; empty when unknown
    QString line1;
    QString line2;
    QString line3;
    QImage thumbnail;     // implicitly shared: copies of a record share the pixels
    int index = 0;        // place in its list (a sheet's visible order, the loupe's list); every card action carries it
    int kind = 0;         // a MediaType (ui/media_type_enum.h)
    int color_label = 0;  // 0 none, 1 to 5
    int rating = 0;
    bool circled = false;
    bool selected = false;
    bool has_thumbnail = false;
    bool has_peaks = false;

    QSizeF thumbnail_natural_size() const { return QSizeF(thumbnail.size()); }
    bool operator==(const CellData&) const = default;
};

}  // namespace reelwarden::ui
