#pragma once

#include "core/async/load_state.h"
#include "core/format/ordered_json.h"
#include "features/product/presentation/legal_documents_source.h"
#include "features/product/presentation/legal_rows_model.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>


// The state of the page "Документы и согласия": every legal document of the account, each read,
// confirmed, saved again or withdrawn on its own. A decision body is kept per document code until
// the server confirms it, so a repeated save sends the same request id.
class LegalConfirmationsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(LegalDocumentsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(LoadStatus loadStatus READ loadStatus NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // One row per document: code, title, statusLine, readEnabled, boxShown, boxChecked, boxEnabled,
    // boxHint, saveShown, saveText, saveEnabled, withdrawShown, withdrawEnabled.
    Q_PROPERTY(LegalRowsModel *cards READ cards CONSTANT)
    // The page over the screen with one document: heading, version, text; empty when none.
    // A plain value for QML, whose lint knows no keys of a map type.
    Q_PROPERTY(QVariant openedPage READ openedPageValue NOTIFY openedPageChanged)

public:
    enum class LoadStatus { Loading, Failed, Loaded };
    Q_ENUM(LoadStatus)

    explicit LegalConfirmationsScreenState(QObject *parent = nullptr);
    ~LegalConfirmationsScreenState() override;

    LegalDocumentsSource *source() const { return m_source; }
    void setSource(LegalDocumentsSource *source);
    LoadStatus loadStatus() const;
    bool enabled() const;
    QString message() const { return m_message; }
    bool busy() const { return m_busy; }
    LegalRowsModel *cards() const { return m_cards; }
    QVariantMap openedPage() const { return m_openedPage; }
    QVariant openedPageValue() const { return m_openedPage; }

    void classBegin() override {}
    void componentComplete() override { start(); }
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openDocument(int row);
    // However the text page closes: its revision counts as read.
    Q_INVOKABLE void closeDocument();
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void save(int row);
    // After the player answered yes to the withdrawal question.
    Q_INVOKABLE void withdraw(int row);

    QCoro::Task<void> decide(int row, QString action);

Q_SIGNALS:
    void sourceChanged();
    void changed();
    void openedPageChanged();

private:
    void load();
    QList<QVariantMap> cardRows() const;
    std::optional<QJsonObject> document(int row) const;
    OrderedJsonObject bodyFor(const QJsonObject &document, const QString &action);
    void update();

    QPointer<LegalDocumentsSource> m_source;
    bool m_started = false;
    QJsonObject data() const { return m_load->value().toJsonObject(); }


    QSet<QString> m_openedRevisions;
    QSet<QString> m_ticked;
    QHash<QString, OrderedJsonObject> m_keptBodies;
    QHash<QString, QString> m_keptActions;
    bool m_busy = false;
    QString m_message;
    QVariantMap m_openedPage;
    QString m_openedRevision;
    LegalRowsModel *m_cards;
    LoadState *m_load;
};
