#pragma once

#include "objects/Component.h"
#include "package/TStreamDirector.h"

#include <QObject>

namespace autorun {

// `sd`: the package container as a component of the window.
class TStreamDirectorComponent : public QObject, public Component {
    Q_OBJECT
public:
    explicit TStreamDirectorComponent(QObject* window)
        : QObject(window), Component(ComponentKind::StreamDirector)
    {
    }
    QObject& object() override { return *this; }
    TStreamDirector& director() { return m_director; }

private:
    TStreamDirector m_director;
};

}
