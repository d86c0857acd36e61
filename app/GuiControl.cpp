/*
 * Holds the current GUI layer and builds controls that take it at the moment of construction.
 */
#include "app/GuiControl.h"

std::uint8_t GuiLayer = 0;

// A later change of GuiLayer does not reach existing controls; thumbOffset, thumbLength and handle
// start at 0.
GuiControl::GuiControl(std::uint8_t kind_, int left, int top, int right, int bottom, std::uint8_t state_, int frames_,
                       int imageX_, int imageY_, std::uint8_t image_, int vertical_, std::uint16_t id_,
                       CGameScreen* listener_)
    : kind(kind_),
      rect{left, top, right, bottom},
      state(state_),
      frames(frames_),
      imageX(imageX_),
      imageY(imageY_),
      image(image_),
      vertical(vertical_),
      id(id_),
      layer(GuiLayer),
      listener(listener_) {}
