#pragma once

#include "core/format/ordered_json.h"
#include "features/product/presentation/legal_documents_source.h"
#include "features/product/presentation/legal_load.h"
#include "features/product/presentation/legal_rows_model.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class SceneTimeline;

// The state of the sheet that collects the required consents before the product can be used: for
// the player (over the shell) or, with a child's name, for a child by its representative, who
// also gives the participation permission. It ends only through accepted() (emitted once, after
// which the gate is finished and does nothing more) or exitRequested().
class RequiredLegalGateState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(LegalDocumentsSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // A catalogue the caller already holds (a JSON object); anything else means "load it".
    Q_PROPERTY(QVariant initialCatalog READ initialCatalog WRITE setInitialCatalog NOTIFY initialCatalogChanged)
    Q_PROPERTY(QString childName READ childName WRITE setChildName NOTIFY changed)

    Q_PROPERTY(bool representative READ representative NOTIFY changed)
    Q_PROPERTY(LoadStatus loadStatus READ loadStatus NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool usable READ usable NOTIFY changed)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
    Q_PROPERTY(QString identityLine READ identityLine NOTIFY changed)
    Q_PROPERTY(bool guardianRequired READ guardianRequired NOTIFY changed)
    Q_PROPERTY(QString guardianHint READ guardianHint CONSTANT)
    // One row per shown document: code, title, detail, checked, boxEnabled, canOpen.
    Q_PROPERTY(LegalRowsModel *consentLines READ consentLinesModel CONSTANT)
    Q_PROPERTY(bool participationShown READ participationShown NOTIFY changed)
    Q_PROPERTY(bool participationChecked READ participationChecked NOTIFY changed)
    Q_PROPERTY(bool participationEnabled READ participationEnabled NOTIFY changed)
    Q_PROPERTY(bool photoChecked READ photoChecked NOTIFY changed)
    Q_PROPERTY(bool photoEnabled READ photoEnabled NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY changed)
    Q_PROPERTY(bool acceptEnabled READ acceptEnabled NOTIFY changed)
    Q_PROPERTY(bool revokeShown READ revokeShown NOTIFY changed)
    Q_PROPERTY(bool actionsEnabled READ actionsEnabled NOTIFY changed)
    Q_PROPERTY(QString exitText READ exitText NOTIFY changed)
    // The page over the gate with one document's text: title, version, text; empty when none.
    // A plain value for QML, whose lint knows no keys of a map type.
    Q_PROPERTY(QVariant openedPage READ openedPageValue NOTIFY openedPageChanged)
    // The sheet's entrance, 0 (below its place) to 1 (in place), eased; plays whatever the
    // reduced-motion preference says.
    Q_PROPERTY(qreal entrance READ entrance NOTIFY entranceChanged)

public:
    enum class LoadStatus { Loading, Failed, Loaded };
    Q_ENUM(LoadStatus)

    static constexpr qint64 entranceMs = 480;

    explicit RequiredLegalGateState(QObject *parent = nullptr);
    ~RequiredLegalGateState() override;

    // The sentences of the gate.
    static QString submitFailedSentence();
    static QString catalogChangedSentence();
    static QString refreshFailedSentence();
    static QString revokeFailedSentence();

    LegalDocumentsSource *source() const { return m_source; }
    void setSource(LegalDocumentsSource *source);
    QVariant initialCatalog() const { return m_initialCatalog; }
    void setInitialCatalog(const QVariant &catalog);
    QString childName() const { return m_childName; }
    void setChildName(const QString &name);

    bool representative() const { return !m_childName.isEmpty(); }
    LoadStatus loadStatus() const;
    QString title() const;
    QString subtitle() const;
    bool usable() const;
    QString unavailableText() const;
    QString identityLine() const;
    bool guardianRequired() const;
    QString guardianHint() const;
    QList<QVariantMap> consentLines() const;
    LegalRowsModel *consentLinesModel() const { return m_lines; }
    bool participationShown() const;
    bool participationChecked() const;
    bool participationEnabled() const;
    bool photoChecked() const;
    bool photoEnabled() const;
    QString message() const { return m_message; }
    bool busy() const { return m_busy; }
    bool finished() const { return m_finished; }
    QString acceptText() const;
    bool acceptEnabled() const;
    bool revokeShown() const;
    bool actionsEnabled() const { return !m_busy && !m_finished; }
    QString exitText() const;
    QVariantMap openedPage() const { return m_openedPage; }
    QVariant openedPageValue() const { return m_openedPage; }
    qreal entrance() const;
    const QJsonObject &shownCatalog() const { return m_load.value(); }

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Shows the initial catalogue or starts the first load, and plays the entrance. Once only.
    Q_INVOKABLE void start();

    Q_INVOKABLE void toggle(const QString &code);
    Q_INVOKABLE void setParticipationTicked(bool ticked);
    Q_INVOKABLE void setPhotoTicked(bool ticked);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void refresh();
    // "Повторить" of the load failure panel.
    Q_INVOKABLE void retry();
    // After the representative answered yes to the revoke question.
    Q_INVOKABLE void revoke();
    Q_INVOKABLE void leave();
    // The text page of the shown document at this index (only when published), or of the policy.
    Q_INVOKABLE void openDocument(int index);
    Q_INVOKABLE void openPolicy();
    Q_INVOKABLE void closePage();

    // The awaitable forms of the actions above.
    QCoro::Task<void> runSubmit();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runRevoke();

Q_SIGNALS:
    void sourceChanged();
    void initialCatalogChanged();
    void changed();
    void openedPageChanged();
    void entranceChanged();
    void accepted();
    void exitRequested();

private:
    QList<QJsonObject> shownDocuments() const;
    std::optional<QJsonObject> participation() const;
    QJsonObject ownPermission() const;
    bool grantAvailable() const;
    bool participationOk() const;
    bool permissionChecked(const QString &key, bool ticked) const;
    bool permissionEnabled(const QString &key) const;
    bool canAccept() const;
    OrderedJsonObject acceptBodyFor(const QJsonObject &document, const QString &code);
    OrderedJsonObject participationBody(const QJsonObject &participation);
    QCoro::Task<void> load();
    void show(const QJsonObject &catalog);
    void finishAccepted();
    void setMessage(const QString &message);

    QPointer<LegalDocumentsSource> m_source;
    QVariant m_initialCatalog;
    QString m_childName;
    bool m_started = false;

    // The shown catalogue: the last one that arrived (or the initial one).
    LegalLoad m_load;

    QSet<QString> m_ticked;
    QHash<QString, OrderedJsonObject> m_keptBodies;
    std::optional<QJsonObject> m_participationSeen;
    std::optional<OrderedJsonObject> m_keptParticipation;
    bool m_participationTicked = false;
    bool m_photoTicked = false;
    bool m_busy = false;
    bool m_finished = false;
    QString m_message;
    QVariantMap m_openedPage;
    std::unique_ptr<SceneTimeline> m_entrance;
    LegalRowsModel *m_lines;
};
