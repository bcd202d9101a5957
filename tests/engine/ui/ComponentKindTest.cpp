// Component::As remembers each answer in the component; the remembered answers must be the
// ones dynamic_cast gives, for base classes, the component's own class and interfaces beside
// Component, asked in any order and more than once.

#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::uitest {
namespace {

template <class T>
bool Matches(Component& c) {
    const Component& constant = c;
    return c.As<T>() == dynamic_cast<T*>(&c) && constant.As<T>() == dynamic_cast<const T*>(&c);
}

bool AllMatch(Component& c) {
    return Matches<Graphic>(c) && Matches<Image>(c) && Matches<Text>(c) && Matches<Button>(c) &&
           Matches<CanvasGroup>(c) && Matches<Canvas>(c) && Matches<IPointerClickHandler>(c) &&
           Matches<IPointerDownHandler>(c) && Matches<IDragHandler>(c) && Matches<Component>(c);
}

TEST_F(UiTest, RememberedKindsAgreeWithDynamicCast) {
    GameObject* go = Element("kinds", {0, 0}, {100, 100});
    Component* parts[] = {&go->AddComponent<Image>(), &go->AddComponent<Button>(), &go->AddComponent<CanvasGroup>()};
    GameObject* label = Element("label", {0, 0}, {100, 40});
    Component* text = &label->AddComponent<Text>();
    for (Component* c : {parts[0], parts[1], parts[2], text}) {
        SCOPED_TRACE(typeid(*c).name());
        EXPECT_TRUE(AllMatch(*c)) << "first asking";
        EXPECT_TRUE(AllMatch(*c)) << "remembered";
    }
    EXPECT_EQ(go->GetComponent<Graphic>(), parts[0]);
    EXPECT_EQ(go->GetComponent<IPointerClickHandler>(), dynamic_cast<IPointerClickHandler*>(parts[1]));
    EXPECT_EQ(label->GetComponent<Button>(), nullptr);
}

}  // namespace
}  // namespace engine::uitest
