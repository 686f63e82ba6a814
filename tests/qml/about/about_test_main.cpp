// Runs the About and Licences windows' tst_*.qml files. Each engine gets `Fixture`: the two window
// states, filled from QML through maps of their rows, and a record of the actions the windows raise.
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include "ui/about/about_window_state.h"
#include "ui/about/licences_window_state.h"
#include "ui/accessibility.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// Row must be a gadget type with a staticMetaObject, since fields are matched to properties by
// name at run time. A key that names no property is passed over without an error, and a property
// with no key keeps the value from Row's default construction.
template <typename Row>
std::vector<Row> rows_from(const QVariantList& maps) {
    std::vector<Row> out;
    for (const QVariant& map : maps) {
        Row row;
        const QVariantMap fields = map.toMap();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            const int property = Row::staticMetaObject.indexOfProperty(field.key().toUtf8());
            // writeOnGadget is needed because a gadget is not a QObject; it writes straight into
            // the local row through its address.
            if (property >= 0) Row::staticMetaObject.property(property).writeOnGadget(&row, field.value());
        }
        out.push_back(row);
    }
    return out;
}

class AboutFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(reelwarden::ui::about::AboutWindowState* about READ about CONSTANT)
    Q_PROPERTY(reelwarden::ui::about::LicencesWindowState* licences READ licences CONSTANT)
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    explicit AboutFixture(QObject* parent) : QObject(parent), about_(this), licences_(this) {
        // Handlers copy this lambda, which holds only the fixture pointer. The signal follows the
        // append, so a QML binding on calls reads the new entry.
        const auto record = [this](QString call) {
            calls_.append(std::move(call));
            Q_EMIT calls_changed();
        };
        about_.on_copy_build_line = [record] { record("copy_build_line"); };
        // An argument is joined to the name after one space, giving entries such as "select " plus
        // the id. Both windows share one list, so their close and open_link entries look alike;
        // clearing the list between steps keeps them apart.
        about_.on_open_link = [record](const QString& a) { record("open_link " + a); };
        about_.on_show_licences = [record] { record("show_licences"); };
        about_.on_open_metadata_prefs = [record] { record("open_metadata_prefs"); };
        about_.on_close = [record] { record("close"); };
        licences_.on_search_edited = [record](const QString& t) { record("search_edited " + t); };
        licences_.on_select = [record](const QString& id) { record("select " + id); };
        licences_.on_show_all_components = [record] { record("show_all_components"); };
        licences_.on_open_link = [record](const QString& a) { record("open_link " + a); };
        licences_.on_save_notices = [record] { record("save_notices"); };
        licences_.on_close = [record] { record("close"); };
    }

    // Points at a member held by value, so the address is fixed for the fixture's lifetime, as the
    // CONSTANT property requires.
    ui::about::AboutWindowState* about() { return &about_; }
    ui::about::LicencesWindowState* licences() { return &licences_; }
    QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }
    Q_INVOKABLE void set_tools(const QVariantList& rows) {
        about_.tools().set_rows(rows_from<ui::about::AboutToolInfo>(rows));
    }
    Q_INVOKABLE void set_rows(const QVariantList& rows) {
        licences_.licence_rows().set_rows(rows_from<ui::about::LicenceListItem>(rows));
    }

Q_SIGNALS:
    void calls_changed();

private:
    ui::about::AboutWindowState about_;
    ui::about::LicencesWindowState licences_;
    QStringList calls_;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    // Qt Quick Test calls this for each engine before its test file loads, so Fixture is already
    // in the context when QML first looks it up. Parenting the fixture to the engine ties their
    // lifetimes, and every engine starts with an empty record.
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::AboutFixture(engine));
    }
};

// Expands to main() and creates the Setup object whose slots the runner invokes by name, so
// renaming a slot would silently stop it being called. The moc include below is needed because
// Q_OBJECT classes are defined in this source file.
QUICK_TEST_MAIN_WITH_SETUP(reelwarden_about, Setup)

#include "about_test_main.moc"
