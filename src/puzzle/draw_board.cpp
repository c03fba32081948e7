// The board on screen: each tile's piece of the picture under its frame, its
// number, and the colour that tells whether the tile is home: green when it
// is, red when it is not, on the number and as a glow along the frame.
#include <cmath>
#include <string>

#include "puzzle.h"

// The number sits centred on the tile at twice the font's size, with a soft
// shadow two pixels down and right so it reads on light and dark pictures.
static void DrawTileNumber(int tile, int centreX, int centreY, bool home) {
    std::string number = std::to_string(tile + 1);
    int halfWidth = StringWidth(number.c_str());  // the text is drawn at scale 2

    SetDrawAlpha(0.5);
    SetDrawColor(0, 0, 0);
    SetDrawScale(2, 2);
    DrawString(number.c_str(), centreX + 2 - halfWidth, centreY - 12);
    SetDrawScale(1, 1);
    SetDrawAlpha(1);

    if (home) {
        SetDrawColor(0, 255, 0);
    } else {
        SetDrawColor(255, 0, 0);
    }
    SetDrawScale(2, 2);
    DrawString(number.c_str(), centreX - halfWidth, centreY - 14);
}

// The frame's border added twice in the number's colour makes the whole
// tile's edge glow green or red, visible from across the room.
static void DrawTileGlow(int centreX, int centreY) {
    SetBlendMode(4);
    SetDrawScale(1, 1);
    DrawImageFrame(Frames[Difficulty], centreX, centreY, 0);
    DrawImageFrame(Frames[Difficulty], centreX, centreY, 0);
    SetDrawColor(255, 255, 255);
    SetBlendMode(3);
}

void DrawBoard() {
    SetDrawAlpha(1);
    SetDrawScale(1, 1);
    // Only the board itself tells its size, so the drawing does not depend on
    // anything the shuffle or a move may have left elsewhere.
    int n = static_cast<int>(std::sqrt(static_cast<double>(TileCount)));
    int gap = TileCount - 1;
    for (int row = 0; row < n; row++) {
        for (int column = 0; column < n; column++) {
            int x0 = column * TileWidth;
            int y0 = row * TileHeight;
            int tile = Board[column][row];
            if (tile < gap) {
                int centreX = x0 + TileWidth / 2;
                int centreY = y0 + TileHeight / 2;
                DrawImageFrame(PuzzleImage, x0, y0, tile);
                DrawImageFrame(Frames[Difficulty], centreX, centreY, 0);
                DrawTileNumber(tile, centreX, centreY, tile == column + row * n);
                DrawTileGlow(centreX, centreY);
            } else {
                SetDrawColor(0, 0, 0);
                FillRect(x0, y0, TileWidth, TileHeight);
                SetDrawColor(255, 255, 255);
            }
        }
    }
}
