/*
 * Owns an off-screen framebuffer with a colour and a depth-stencil renderbuffer. Create allocates
 * it, Bind directs drawing to it, and ReadPixels or SavePng takes the result out. The GL context
 * that made the objects must be current for these calls and for the destructor.
 */
#include "platform/render/RenderTarget.h"

#include <stb/stb_image_write.h>

namespace rl {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    // The zero checks mean a target that was never created makes no GL call, and zeroing the names
    // afterwards makes a second release harmless.
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

bool RenderTarget::Create(int width, int height, std::string& error) {
    if (!LoadGlesLibrary(error)) return false;
    // Frees the previous buffers, so Create can be called again to change the size. On success the
    // new framebuffer is left bound.
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "off-screen framebuffer incomplete (status " + std::to_string(status) + ")";
        Release();
        return false;
    }
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Binds the target for reading and leaves it bound, so a caller drawing elsewhere must bind
    // its own framebuffer again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool RenderTarget::SavePng(const std::string& path) const { return SavePng(path, width_, height_, ReadPixels()); }

bool RenderTarget::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The PNG writer reads width * height * 4 bytes without knowing the vector's length; a 4 by 2
    // image needs 32.
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    // GL rows start at the bottom and PNG rows at the top. The flip is a global setting of stb, so
    // it is switched off again for other writers.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

}  // namespace rl
