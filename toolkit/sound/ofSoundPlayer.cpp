/*
 * Forwards each ofBaseSoundPlayer call to the held implementation, which the constructor sets to a
 * new ofFmodSoundPlayer. setPlayer can replace it, even with nullptr. Every forwarding method
 * checks for null, so with no player the setters do nothing and the getters return false or zero.
 * Because the implementation is shared, several ofSoundPlayer objects given the same player drive
 * one sound.
 */
#include "ofSoundPlayer.h"

ofSoundPlayer::ofSoundPlayer() : player(std::make_shared<ofFmodSoundPlayer>()) {}

// The previous player is released here and destroyed if no other owner holds it;
// ofFmodSoundPlayer's destructor unloads its sound.
void ofSoundPlayer::setPlayer(std::shared_ptr<ofBaseSoundPlayer> newPlayer) { player = std::move(newPlayer); }
std::shared_ptr<ofBaseSoundPlayer> ofSoundPlayer::getPlayer() { return player; }

bool ofSoundPlayer::loadSound(std::string fileName, bool stream) {
    return player ? player->loadSound(fileName, stream) : false;
}
void ofSoundPlayer::unloadSound() {
    if (player) player->unloadSound();
}
void ofSoundPlayer::play() {
    if (player) player->play();
}
void ofSoundPlayer::stop() {
    if (player) player->stop();
}
void ofSoundPlayer::setVolume(float vol) {
    if (player) player->setVolume(vol);
}
void ofSoundPlayer::setPan(float p) {
    if (player) player->setPan(p);
}
void ofSoundPlayer::setSpeed(float spd) {
    if (player) player->setSpeed(spd);
}
void ofSoundPlayer::setPaused(bool bP) {
    if (player) player->setPaused(bP);
}
void ofSoundPlayer::setLoop(bool bLp) {
    if (player) player->setLoop(bLp);
}
void ofSoundPlayer::setMultiPlay(bool bMp) {
    if (player) player->setMultiPlay(bMp);
}
void ofSoundPlayer::setPosition(float pct) {
    if (player) player->setPosition(pct);
}
void ofSoundPlayer::setPositionMS(int ms) {
    if (player) player->setPositionMS(ms);
}
float ofSoundPlayer::getPosition() { return player ? player->getPosition() : 0.f; }
int ofSoundPlayer::getPositionMS() { return player ? player->getPositionMS() : 0; }
bool ofSoundPlayer::getIsPlaying() { return player ? player->getIsPlaying() : false; }
// With no player this reports 0, not the implementation's default speed of 1.
float ofSoundPlayer::getSpeed() { return player ? player->getSpeed() : 0.f; }
float ofSoundPlayer::getPan() { return player ? player->getPan() : 0.f; }
bool ofSoundPlayer::isLoaded() { return player ? player->isLoaded() : false; }
float ofSoundPlayer::getVolume() { return player ? player->getVolume() : 0.f; }
