#pragma once

// Loads one of the profile's account pages on a page stack above a stand-in page, the way the
// profile pushes it, with the fixture's clients and the given properties.
#include "../product_fixture.h"

#include "app/navigator.h"

inline bool pushAccountPage(QmlHarness &harness, ProductFixture &f, const QString &type, const QVariantMap &arguments = {})
{
    const QByteArray text = QStringLiteral(R"(
import QtQuick
import QtQuick.Controls.Basic
import Velmora
Item {
    id: root
    property var clients
    property var arguments: ({})
    property Component page: Component { %1 {} }
    // No transitions: a stack in mid-transition takes no input.
    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: Item { objectName: "underPage" }
        pushEnter: null; pushExit: null; popEnter: null; popExit: null
    }
    Component.onCompleted: {
        Navigator.stack = stack
        const properties = {"clients": root.clients}
        for (const key in root.arguments)
            properties[key] = root.arguments[key]
        Navigator.push(page, properties)
    }
}
)").arg(type).toUtf8();
    return harness.loadText(text, {{QStringLiteral("clients"), QVariant::fromValue(f.clients.get())},
                                   {QStringLiteral("arguments"), arguments}})
           && QmlHarness::waitFor([&] {
                  return Navigator::instance()->depth() == 2 && !harness.find<QQuickItem>(QStringLiteral("pageStack"))->property("busy").toBool();
              });
}

template <typename State>
State *pageState(QmlHarness &harness, const QString &pageName)
{
    QQuickItem *page = harness.findInScene(pageName);
    return page ? page->property("screenState").value<State *>() : nullptr;
}

// Whether the R4Action or R4LinkCard of that name takes taps now.
inline bool actionable(QmlHarness &harness, const QString &name)
{
    QQuickItem *item = harness.findInScene(name);
    if (!item)
        return false;
    const QVariant tappable = item->property("tappable");
    return tappable.isValid() ? tappable.toBool() : item->property("active").toBool();
}
