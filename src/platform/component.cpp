// Component access to the services of the scene it lives in.
#include "platform/component.hpp"

#include "platform/scene.hpp"

namespace platform {

Scene& Component::scene() const
{
    return m_object->scene();
}

DebugLog& Component::log() const
{
    return scene().services().log;
}
Storage& Component::storage() const
{
    return scene().services().storage;
}
RandomSource& Component::random() const
{
    return scene().services().random;
}

Events& Component::events() const
{
    return scene().events();
}
Clock& Component::clock() const
{
    return scene().clock();
}

}
