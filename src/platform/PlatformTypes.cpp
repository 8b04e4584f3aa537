/*
 * Enters the engine's component types into the registry the caller passes in, one registration
 * function per type. The functions are declared by hand, so this code does not depend on the
 * components' headers. RegisterPlatformTypes must run before scene data that names these types is
 * read.
 */
#include "platform/PlatformTypes.h"

#include "platform/resources/TypeRegistry.h"

namespace rl {

// Each function is defined elsewhere under exactly this name and signature; once it is called
// below, a missing definition shows up as a link error.
void RegisterType_Text(TypeRegistry&);
void RegisterType_Image(TypeRegistry&);
void RegisterType_Slider(TypeRegistry&);
void RegisterType_Button(TypeRegistry&);
void RegisterType_ScreenDamage(TypeRegistry&);
void RegisterType_ModalPanel(TypeRegistry&);
void RegisterType_AudioListener(TypeRegistry&);
void RegisterType_AudioSource(TypeRegistry&);
void RegisterType_MeshCollider(TypeRegistry&);
void RegisterType_BoxCollider(TypeRegistry&);
void RegisterType_SphereCollider(TypeRegistry&);
void RegisterType_CapsuleCollider(TypeRegistry&);
void RegisterType_Camera(TypeRegistry&);
void RegisterType_TrailRenderer(TypeRegistry&);
void RegisterType_SkinnedParts(TypeRegistry&);
void RegisterType_Decal(TypeRegistry&);
void RegisterType_ImpactBurst(TypeRegistry&);
void RegisterType_MeshRenderer(TypeRegistry&);
void RegisterType_Light(TypeRegistry&);
void RegisterType_Sky(TypeRegistry&);
void RegisterType_Terrain(TypeRegistry&);
void RegisterType_ParticleEmitter(TypeRegistry&);
void RegisterType_NavMeshSource(TypeRegistry&);
void RegisterType_NavAgent(TypeRegistry&);
void RegisterType_Animator(TypeRegistry&);

// A new type needs both a declaration above and a call here. A declaration without its call still
// builds, but this function then leaves the type out of the registry.
void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterType_Text(registry);
    RegisterType_Image(registry);
    RegisterType_Slider(registry);
    RegisterType_Button(registry);
    RegisterType_ScreenDamage(registry);
    RegisterType_ModalPanel(registry);
    RegisterType_AudioListener(registry);
    RegisterType_AudioSource(registry);
    RegisterType_MeshCollider(registry);
    RegisterType_BoxCollider(registry);
    RegisterType_SphereCollider(registry);
    RegisterType_CapsuleCollider(registry);
    RegisterType_Camera(registry);
    RegisterType_TrailRenderer(registry);
    RegisterType_SkinnedParts(registry);
    RegisterType_Decal(registry);
    RegisterType_ImpactBurst(registry);
    RegisterType_MeshRenderer(registry);
    RegisterType_Light(registry);
    RegisterType_Sky(registry);
    RegisterType_Terrain(registry);
    RegisterType_ParticleEmitter(registry);
    RegisterType_NavMeshSource(registry);
    RegisterType_NavAgent(registry);
    RegisterType_Animator(registry);
}

}  // namespace rl
