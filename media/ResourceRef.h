// A counted reference to an image resource. Binding names the resource; the first Get acquires
// it, so each reference counts as at most one holder however often it is asked, and Release (or
// destruction) gives that hold back. A copy names the same resource without holding it.
#pragma once

class Graphic;
class ImageResource;
class ResourceSlot;

class ResourceRef {
public:
    ResourceRef();
    ResourceRef(const ResourceRef& other);
    ResourceRef& operator=(const ResourceRef& other);
    virtual ~ResourceRef();

    // Binds to the other's target without acquiring it.
    virtual void SetFrom(const ResourceRef& other);
    // Gives the hold back, when there is one.
    virtual void Release();
    // The target's image: null when unbound or when it cannot be made; the first success holds.
    virtual Graphic* Get();
    virtual ImageResource* GetTarget() const;
    virtual void Unbind();
    virtual bool BindTo(const ResourceSlot& slot, bool acquireNow);
    virtual bool BindTo(const ResourceRef& other, bool acquireNow);
    // False, changing nothing, for the target already bound; otherwise the old target's hold is
    // given back first.
    virtual bool Bind(ImageResource* target, bool acquireNow);

    bool IsHeld() const { return m_held; }

private:
    ImageResource* m_target = nullptr;
    bool m_held = false;
};
