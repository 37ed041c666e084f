#pragma once
// Names shared by the drawing layer and the renderer.

enum ofBlendMode {
    OF_BLENDMODE_DISABLED,
    OF_BLENDMODE_ALPHA,
    OF_BLENDMODE_ADD,
    OF_BLENDMODE_SUBTRACT,
    OF_BLENDMODE_MULTIPLY,
    OF_BLENDMODE_SCREEN
};

enum ofFillFlag { OF_OUTLINE, OF_FILLED };
