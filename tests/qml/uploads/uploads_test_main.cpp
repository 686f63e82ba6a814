// Runs the cloud-backup bar's tst_*.qml files. Each engine gets `Fixture`: rows handed to that
// window's UploadsPanelState, and a record of the callbacks the bar and its rows raise.
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include "ui/accessibility.h"
#include "ui/row_list_model.h"
#include "ui/uploads/upload_row.h"
#include "ui/uploads/uploads_panel_state.h"
#include "ui/window_globals.h"
#include "ui/window_host.h"

namespace reelwarden::testing {

// Unlike the callbacks, which the state holds itself, the rows live in a model that the fixture
// owns and the state only points to.
class UploadsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList calls READ calls NOTIFY calls_changed)
public:
    // With a parent set, the QML engine does not take the model for its own and collect it. As a
    // member it is destroyed before the QObject base deletes its children, so it is not deleted
    // twice.
    UploadsFixture(ui::uploads::UploadsPanelState& state, QObject* parent) : QObject(parent), rows_(this) {
        // Done once: set_rows later changes the contents of this same model, so views stay
        // attached to it.
        state.set_rows_model(&rows_);
        const auto record = [this](QString call) {
            calls_.append(std::move(call));
            Q_EMIT calls_changed();
        };
        state.on_refresh = [record] { record(QStringLiteral("refresh")); };
        state.on_toggle_panel = [record] { record(QStringLiteral("toggle_panel")); };
        // The id follows the name, so upload 7 is recorded as "cancel_uploads 7".
        state.on_cancel_uploads = [record](qint64 id) { record(QStringLiteral("cancel_uploads %1").arg(id)); };
        state.on_dismiss_abort = [record](qint64 id) { record(QStringLiteral("dismiss_abort %1").arg(id)); };
        state.on_cancel_all = [record] { record(QStringLiteral("cancel_all")); };
        state.on_retry_failed = [record] { record(QStringLiteral("retry_failed")); };
        state.on_resume = [record] { record(QStringLiteral("resume")); };
        state.on_pause = [record] { record(QStringLiteral("pause")); };
        state.on_open_cloud_settings = [record] { record(QStringLiteral("open_cloud_settings")); };
    }

    QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear_calls() {
        calls_.clear();
        Q_EMIT calls_changed();
    }

    // Rows from maps of UploadRow field names.
    Q_INVOKABLE void set_rows(const QVariantList& rows) {
        std::vector<ui::uploads::UploadRow> out;
        for (const QVariant& row : rows) {
            // A new record for each map, so a field the map leaves out keeps UploadRow's default
            // and not the previous row's value.
            ui::uploads::UploadRow record;
            const QVariantMap fields = row.toMap();
            for (auto field = fields.begin(); field != fields.end(); ++field) {
                // Gives -1 for a name UploadRow does not have, and that entry is skipped without a
                // message.
                const int property = ui::uploads::UploadRow::staticMetaObject.indexOfProperty(field.key().toUtf8());
                if (property >= 0)
                    ui::uploads::UploadRow::staticMetaObject.property(property).writeOnGadget(&record, field.value());
            }
            out.push_back(record);
        }
        // Replaces the whole list at once; an empty list leaves no rows.
        rows_.set_rows(std::move(out));
    }

Q_SIGNALS:
    void calls_changed();

private:
    ui::RowListModel<ui::uploads::UploadRow> rows_;
    QStringList calls_;
};

}  // namespace reelwarden::testing

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { reelwarden::ui::install_accessibility(); }
    void qmlEngineAvailable(QQmlEngine* engine) {
        reelwarden::ui::prepare_engine(*engine);
        // The state belongs to this engine, so rows and handlers do not carry over between test
        // files.
        auto& state = reelwarden::ui::window_global<reelwarden::ui::uploads::UploadsPanelState>(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("Fixture"),
                                                  new reelwarden::testing::UploadsFixture(state, engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(reelwarden_uploads, Setup)

#include "uploads_test_main.moc"
