/*
 * Ties one MultiplayerClient session to the engine's objects and scenes through a table from view
 * id to live NetworkView. BeginFrame services the client, whose reports arrive here, update the
 * views where needed and are then passed to the registered callback targets. Requests go the other
 * way: creations and destructions are applied here as well as sent, without waiting for an answer.
 * Render writes the state of the views this member controls and flushes what is queued. A scene
 * load inside a room holds incoming messages until the new scene has run a frame, so that they
 * find its objects.
 */
#include "platform/multiplayer/MultiplayerService.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/EnetClientTransport.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkStream.h"
#include "protocol/StateSchedule.h"

namespace platform::multiplayer {

using engine::Log;

namespace {

// State messages are kept below one datagram.
constexpr std::size_t STATE_MESSAGE_BYTES = 1000;

// Steady rather than wall time, so a change of the system clock cannot make intervals jump. The
// origin is arbitrary, and only differences mean something.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Measures by really encoding into a scratch buffer, with the entry's own field list, so the size
// follows any change to that list. It covers the entry alone, without what the message around it
// adds.
std::size_t EncodedSize(const protocol::StateEntry& entry) {
  std::vector<std::uint8_t> scratch;
  protocol::WireWriter writer(scratch);
  protocol::StateEntry::Fields(writer, entry);
  return scratch.size();
}

}  // namespace

MultiplayerService::MultiplayerService(engine::Engine& engine)
    : engine_(engine), address_("127.0.0.1"), clock_(std::make_shared<MultiplayerClient::Clock>(SteadyMs)) {
  if (const char* address = std::getenv("NINJA_ROOM_ADDRESS"); address != nullptr && *address != '\0') {
    address_ = address;
  }
  // An unset or empty variable leaves the default port in place, as it does for the address.
  if (const char* port = std::getenv("NINJA_ROOM_PORT"); port != nullptr && *port != '\0') {
    std::uint16_t value = 0;
    const std::string_view text(port);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three tests are needed: "70000" fails on range because the value is 16 bits wide, "80x"
    // stops before the end of the text, and "0" parses but is refused. After a failure port_ keeps
    // its earlier value.
    if (error == std::errc() && end == text.data() + text.size() && value != 0) {
      port_ = value;
    } else {
      Log::Error("Multiplayer: NINJA_ROOM_PORT is not a port number: '" + std::string(text) + "'");
    }
  }
  // The client's clock captures the shared pointer, not the function in it, so SetClock can swap
  // the time source of a client that is already built.
  auto clock = clock_;
  client_ = std::make_unique<MultiplayerClient>(
      [this]() -> std::unique_ptr<protocol::ClientTransport> {
        // Read when a transport is made, not when the service is built, so a factory or address
        // set later counts for the next connection. The lambda captures this, so the service must
        // not move.
        if (transportFactory_) return transportFactory_();
        return std::make_unique<EnetClientTransport>(address_, port_);
      },
      [clock] { return (*clock)(); });
  client_->SetListener(this);
}

// The client is a member and is destroyed only after this body. Detaching first keeps it from
// reporting to a service that is already being torn down.
MultiplayerService::~MultiplayerService() { client_->SetListener(nullptr); }

MultiplayerService& MultiplayerService::Of(engine::Engine& engine) { return engine.OwnedModule<MultiplayerService>(); }

MultiplayerService& MultiplayerService::Current() { return Of(engine::Engine::Current()); }

// Changes only what the next transport is made with; a connection already open stays where it is.
void MultiplayerService::SetServer(std::string address, std::uint16_t port) {
  address_ = std::move(address);
  port_ = port;
}

void MultiplayerService::SetClock(MultiplayerClient::Clock clock) { *clock_ = std::move(clock); }

// The lower bound also keeps Render's division valid. The range gives intervals from 1000 ms (rate
// 1) down to 16 ms (rate 60, rounded down).
void MultiplayerService::SetSerializationRate(int perSecond) { serializationRate_ = std::clamp(perSecond, 1, 60); }

bool MultiplayerService::ConnectUsingSettings() { return client_->Connect(roomTicket_, gameVersion_); }

std::vector<Player*> MultiplayerService::PlayerList() const {
  return CurrentRoom() != nullptr ? CurrentRoom()->Players() : std::vector<Player*>{};
}

// Filters its own copy of the list, so the room's players are untouched. Outside a room the result
// is empty.
std::vector<Player*> MultiplayerService::PlayerListOthers() const {
  std::vector<Player*> players = PlayerList();
  std::erase_if(players, [](const Player* player) { return player->IsLocal(); });
  return players;
}

// ---------------------------------------------------------------------------------------
// Callback targets

void MultiplayerService::AddCallbackTarget(MultiplayerCallbacks* target) {
  // Null and repeated targets are ignored, so a target added twice still hears each report once
  // and needs one removal.
  if (target != nullptr && std::find(targets_.begin(), targets_.end(), target) == targets_.end()) {
    targets_.push_back(target);
  }
}

void MultiplayerService::RemoveCallbackTarget(MultiplayerCallbacks* target) {
  auto it = std::find(targets_.begin(), targets_.end(), target);
  if (it == targets_.end()) return;
  // Erasing during a dispatch would shift the later targets under the running loop and make it
  // skip one, so the slot is only blanked. A target that is removed and added again meanwhile gets
  // a new slot at the end and waits for the next dispatch.
  if (dispatchDepth_ > 0) {
    *it = nullptr;  // compacted when the dispatch ends
  } else {
    targets_.erase(it);
  }
}

// Targets added during a dispatch are not called by it; removed ones are not called after.
template <class F>
void MultiplayerService::ForEachTarget(F&& call) {
  // A callback can set off another report, so dispatches nest. The depth tells the inner one that
  // an outer loop is still walking the list.
  ++dispatchDepth_;
  // The count is fixed up front, which leaves out targets added by callbacks. The loop goes by
  // index because such an addition may reallocate the vector.
  const std::size_t count = targets_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (MultiplayerCallbacks* target = targets_[i]) call(*target);
  }
  // Only the outermost dispatch compacts the list, when no loop depends on its positions any more.
  if (--dispatchDepth_ == 0) std::erase(targets_, nullptr);
}

// ---------------------------------------------------------------------------------------
// Frame loop

void MultiplayerService::BeginFrame() {
  const bool paused = engine_.ApplicationPaused();
  // The client is told only when the paused state changes, not on every frame.
  if (paused != paused_) {
    paused_ = paused;
    client_->SetBackground(paused);
  }
  // Takes two frames: the first BeginFrame that sees a different active scene only marks it, and
  // the next one releases. Between the two, the new scene gets one whole frame in which its
  // objects can start and register their views.
  if (hold_.active && engine_.ActiveScene() != hold_.from) {
    // The new scene exists; it runs its first frame now, and messages flow again from the next.
    if (hold_.newSceneStarted) {
      hold_ = {};
      client_->ReleaseIncoming();
    } else {
      hold_.newSceneStarted = true;
    }
  }
  // Comes after the release, so messages held during the load are delivered in this same call.
  client_->Service();
}

void MultiplayerService::Render() {
  if (InRoom()) {
    // Every member writes on the room's ticks of the server clock (protocol/StateSchedule.h).
    const std::int64_t now = ServerTimestamp();
    // Integer milliseconds: a rate of 20 gives 50 ms. The phase is derived from the room's name
    // and this interval, so members share the same ticks only if they use the same rate.
    const std::int64_t interval = 1000 / serializationRate_;
    const std::int64_t nextTick =
        protocol::NextStateTick(now, interval, protocol::RoomStatePhase(CurrentRoom()->Name(), interval));
    // Suppose 5000 is stored and the estimate falls back to 4000 with the next tick at 4050:
    // without this line nothing would be written for about a second.
    if (nextSerializeMs_ > nextTick) nextSerializeMs_ = nextTick;  // the clock estimate moved back
    if (now >= nextSerializeMs_) {
      nextSerializeMs_ = nextTick;
      // Alone in the room there is nobody to write for, but the tick still advances, so the
      // schedule is right when someone joins.
      if (CurrentRoom()->PlayerCount() > 1) SerializeViews();
    }
  }
  // Runs outside rooms too, because connection and lobby requests made during the frame also wait
  // to be flushed.
  client_->SendOutgoing();
}

// Builds one entry for each active view this member controls and packs the entries into as few
// messages as their order allows. OnState is the receiving end.
void MultiplayerService::SerializeViews() {
  Player* local = LocalPlayer();
  std::vector<protocol::StateEntry> batch;
  std::size_t batchBytes = 0;
  for (const auto& [viewId, ref] : views_) {
    NetworkView* view = ref.Get();
    if (view == nullptr || !view->IsActiveAndEnabled() || !IsMine(*view)) continue;
    NetworkStream stream;
    MessageInfo info{local, ServerTimestamp(), view, CurrentRoom()};
    // All observers of an object write into one stream, one after another. OnState visits the
    // components the same way, so both sides need the same observers in the same order.
    for (const auto& component : view->gameObject().Components()) {
      if (auto* observer = dynamic_cast<StreamObserver*>(component.get())) observer->OnSerializeView(stream, info);
    }
    // Observers that write nothing cost no traffic; this is how a view stays silent while nothing
    // about it changes.
    if (stream.Count() == 0) continue;
    protocol::StateEntry entry{viewId, stream.TakeWritten()};
    const std::size_t bytes = EncodedSize(entry);
    // With entries of 600, 300 and 200 bytes, the first two go together (900) and the third starts
    // a new message, since 1100 is over the limit. A single entry above the limit is still sent,
    // alone, because an empty batch is never flushed.
    if (!batch.empty() && batchBytes + bytes > STATE_MESSAGE_BYTES) {
      client_->SendState(std::move(batch));
      // A moved-from vector has no guaranteed content, so it is emptied explicitly before being
      // filled again.
      batch.clear();
      batchBytes = 0;
    }
    batch.push_back(std::move(entry));
    batchBytes += bytes;
  }
  if (!batch.empty()) client_->SendState(std::move(batch));
}

// ---------------------------------------------------------------------------------------
// Views

void MultiplayerService::RegisterView(NetworkView& view) {
  // Id 0 means that the view has no id yet. Once registered, its ViewID must not change, because
  // UnregisterView looks the entry up by it.
  if (view.ViewID == 0 || view.registered_) return;
  auto it = views_.find(view.ViewID);
  // An entry whose view is gone may be taken over; only a living other view blocks the id. On
  // refusal registered_ stays false, which is how Create learns of it.
  if (it != views_.end() && it->second.Get() != nullptr && it->second.Get() != &view) {
    Log::Error("Multiplayer: view id " + std::to_string(view.ViewID) + " of '" + view.gameObject().Name() +
               "' is already used by '" + it->second->gameObject().Name() + "'");
    return;
  }
  views_[view.ViewID] = &view;
  view.registered_ = true;
}

void MultiplayerService::UnregisterView(NetworkView& view) {
  if (!view.registered_) return;
  view.registered_ = false;
  auto it = views_.find(view.ViewID);
  // The entry is erased only if it is this view's or dead, so a view can't remove the registration
  // of another one that now holds the id.
  if (it != views_.end() && (it->second.Get() == &view || it->second.Get() == nullptr)) views_.erase(it);
}

// Gives null both for an unknown id and for a view that no longer exists; callers need not tell
// them apart.
NetworkView* MultiplayerService::GetView(std::int32_t viewId) const {
  auto it = views_.find(viewId);
  return it != views_.end() ? it->second.Get() : nullptr;
}

// Decides who writes a view's state and who ignores it. Outside a room everything is local. Owner
// 0 means the room, whose views the master client controls, so when the master changes, control of
// them moves without touching any view.
bool MultiplayerService::IsMine(const NetworkView& view) const {
  if (!InRoom()) return true;
  const Player* local = LocalPlayer();
  if (local == nullptr) return false;
  return view.owner_ == local->ActorNumber() || (view.owner_ == 0 && IsMasterClient());
}

// Unregistering first frees the id at once, whatever moment the engine picks to tear the object
// down.
void MultiplayerService::DestroyLocally(NetworkView& view) {
  UnregisterView(view);
  engine::Destroy(&view.gameObject());
}

void MultiplayerService::DropRoomObjects() {
  // Collected first and destroyed afterwards, because DestroyLocally erases from the map this loop
  // is walking.
  std::vector<NetworkView*> doomed;
  for (const auto& [viewId, ref] : views_) {
    if (NetworkView* view = ref.Get()) {
      if (view->instantiated_) {
        doomed.push_back(view);
      } else {
        // Views that came with the scene outlive the room; they only lose their owner.
        view->owner_ = 0;
      }
    }
  }
  for (NetworkView* view : doomed) DestroyLocally(*view);
  nextViewNumber_ = 1;
}

// ---------------------------------------------------------------------------------------
// Networked objects

engine::GameObject* MultiplayerService::Create(std::string_view prefab, engine::Vec3 position, float rotation,
                                               std::int32_t viewId, std::int32_t owner, std::int32_t creator,
                                               bool roomObject, std::uint8_t group, const ValueArray& data,
                                               std::int64_t serverTime) {
  // The view gets its id, owner and data before any Awake of the new tree runs.
  engine_.BeginConstruction();
  engine::GameObject* root = engine_.Instantiate(prefab, position, rotation);
  NetworkView* view = root != nullptr ? root->GetComponent<NetworkView>() : nullptr;
  if (view != nullptr) {
    view->ViewID = viewId;
    view->owner_ = owner;
    view->creator_ = creator;
    view->instantiated_ = true;
    view->roomObject_ = roomObject;
    view->group_ = group;
    view->data_ = data;
    view->prefab_ = std::string(prefab);
  }
  // Reached even if no object was built, so that every BeginConstruction has its end; the early
  // returns come after it.
  engine_.EndConstruction();
  if (root == nullptr) return nullptr;
  if (view == nullptr) {
    Log::Error("Multiplayer: template '" + std::string(prefab) + "' has no NetworkView on its root");
    engine::Destroy(root);
    return nullptr;
  }
  RegisterView(*view);
  // RegisterView returns nothing, so the flag is the answer. An id of 0 or one in use by a living
  // view leaves it false, and the new tree is discarded.
  if (!view->registered_) {
    engine::Destroy(root);
    return nullptr;
  }
  // Built after registration, so behaviours told below can already be found by view id. Outside a
  // room the creator is null.
  MessageInfo info{CurrentRoom() != nullptr ? CurrentRoom()->FindPlayer(creator) : nullptr, serverTime, view,
                   CurrentRoom()};
  for (NetworkBehaviour* behaviour : root->GetComponentsInChildren<NetworkBehaviour>(true)) {
    behaviour->OnNetworkInstantiate(info);
  }
  return root;
}

// Shared by both public variants. Every check comes before a view number is spent; then the object
// is built here, and only then announced to the room.
engine::GameObject* MultiplayerService::InstantiateAs(std::string_view prefab, engine::Vec3 position, float rotation,
                                                      std::uint8_t group, ValueArray data, bool roomObject) {
  const char* operation = roomObject ? "InstantiateRoomObject" : "Instantiate";
  Player* local = LocalPlayer();
  if (!InRoom() || local == nullptr) {
    Log::Error("Multiplayer: " + std::string(operation) + "('" + std::string(prefab) + "') needs a room");
    return nullptr;
  }
  if (roomObject && !IsMasterClient()) {
    Log::Error("Multiplayer: only the master client creates room objects ('" + std::string(prefab) + "')");
    return nullptr;
  }
  if (protocol::EncodedSize(data) > protocol::limits::INSTANTIATION_DATA_BYTES) {
    Log::Error("Multiplayer: the instantiation data of '" + std::string(prefab) + "' is over " +
               std::to_string(protocol::limits::INSTANTIATION_DATA_BYTES) + " bytes");
    return nullptr;
  }
  // Numbers must stay below the block size, or an id would run into the next actor's range.
  if (nextViewNumber_ >= protocol::VIEW_ID_BLOCK) {
    Log::Error("Multiplayer: this member has used all its view ids");
    return nullptr;
  }
  const std::int32_t actor = local->ActorNumber();
  // Ids are unique without asking the server, as each actor has its own block: with a block of
  // 1000, the fifth creation of actor 3 would get 3005. A number is used up even if the creation
  // then fails.
  const std::int32_t viewId = actor * protocol::VIEW_ID_BLOCK + nextViewNumber_++;
  // A room object has owner 0 but keeps this member as its creator. The data is passed by
  // reference here and moved into the message only afterwards.
  engine::GameObject* root = Create(prefab, position, rotation, viewId, roomObject ? 0 : actor, actor, roomObject,
                                    group, data, ServerTimestamp());
  if (root == nullptr) return nullptr;
  NetworkView* view = root->GetComponent<NetworkView>();
  protocol::Instantiate message;
  message.viewId = viewId;
  message.prefab = std::string(prefab);
  message.position = {position.x, position.y, position.z};
  message.rotation = rotation;
  message.group = group;
  message.roomObject = roomObject;
  // OwnershipTransfer is a plain int on the view, so it is brought into the enum's range before
  // the cast.
  message.ownership = static_cast<protocol::OwnershipMode>(
      std::clamp(view->OwnershipTransfer, 0, static_cast<int>(protocol::MAX_OWNERSHIP_MODE)));
  message.data = std::move(data);
  // If the message can't be sent, the local object goes too; otherwise it would exist for this
  // member alone.
  if (!client_->SendInstantiate(message)) {
    DestroyLocally(*view);
    return nullptr;
  }
  return root;
}

engine::GameObject* MultiplayerService::Instantiate(std::string_view prefab, engine::Vec3 position, float rotation,
                                                    std::uint8_t group, ValueArray data) {
  return InstantiateAs(prefab, position, rotation, group, std::move(data), false);
}

engine::GameObject* MultiplayerService::InstantiateRoomObject(std::string_view prefab, engine::Vec3 position,
                                                              float rotation, std::uint8_t group, ValueArray data) {
  return InstantiateAs(prefab, position, rotation, group, std::move(data), true);
}

bool MultiplayerService::Destroy(engine::GameObject* object) {
  if (object == nullptr) return false;
  NetworkView* view = object->GetComponent<NetworkView>();
  if (view == nullptr || !view->instantiated_) {
    Log::Error("Multiplayer: Destroy: '" + object->Name() + "' was not created through the service");
    return false;
  }
  return Destroy(*view);
}

// Outside a room the object is simply removed here. Inside one, only the owner or the master
// client may do it, so objects of the room itself (owner 0) are left to the master.
bool MultiplayerService::Destroy(NetworkView& view) {
  if (!view.instantiated_) {
    Log::Error("Multiplayer: Destroy: '" + view.gameObject().Name() + "' was not created through the service");
    return false;
  }
  if (InRoom()) {
    const Player* local = LocalPlayer();
    if (!IsMasterClient() && (local == nullptr || view.owner_ != local->ActorNumber())) {
      Log::Error("Multiplayer: Destroy: view " + std::to_string(view.ViewID) +
                 " belongs to another member; only its owner or the master client destroys it");
      return false;
    }
    client_->SendDestroy(view.ViewID);
  }
  DestroyLocally(view);
  return true;
}

bool MultiplayerService::DestroyPlayerObjects(const Player& player) {
  const Player* local = LocalPlayer();
  if (!InRoom() || local == nullptr) return false;
  if (!IsMasterClient() && local->ActorNumber() != player.ActorNumber()) {
    Log::Error("Multiplayer: only the master client destroys another member's objects");
    return false;
  }
  client_->SendDestroyPlayerObjects(player.ActorNumber());
  std::vector<NetworkView*> doomed;
  for (const auto& [viewId, ref] : views_) {
    NetworkView* view = ref.Get();
    // Goes by the present owner, not the creator: an object handed to someone else stays, and one
    // received from another member goes.
    if (view != nullptr && view->instantiated_ && view->owner_ == player.ActorNumber()) doomed.push_back(view);
  }
  for (NetworkView* view : doomed) DestroyLocally(*view);
  return true;
}

bool MultiplayerService::DestroyAll() {
  if (!InRoom() || !IsMasterClient()) {
    Log::Error("Multiplayer: only the master client destroys every object of the room");
    return false;
  }
  client_->SendDestroyAll();
  std::vector<NetworkView*> doomed;
  for (const auto& [viewId, ref] : views_) {
    NetworkView* view = ref.Get();
    // Views that belong to the scene are spared, since they were not created through the service.
    if (view != nullptr && view->instantiated_) doomed.push_back(view);
  }
  for (NetworkView* view : doomed) DestroyLocally(*view);
  return true;
}

// ---------------------------------------------------------------------------------------
// Calls, events, scenes

void MultiplayerService::SendRpc(NetworkView& view, std::string_view method, RpcTarget target, std::int32_t actor,
                                 ValueArray args) {
  if (!InRoom()) return;  // calls travel only inside a room
  if (view.ViewID == 0) {
    Log::Error("Multiplayer: RPC '" + std::string(method) + "' on '" + view.gameObject().Name() +
               "', which has no view id");
    return;
  }
  Player* local = LocalPlayer();
  // Calls that can only end up here, such as one to the master client made by the master client,
  // skip the network and run directly.
  const bool toSelfOnly = (target == RpcTarget::MasterClient && IsMasterClient()) ||
                          (target == RpcTarget::Player && local != nullptr && actor == local->ActorNumber());
  const bool runHere = target == RpcTarget::All || toSelfOnly;
  if (!toSelfOnly) {
    // The arguments are copied if the local run below still needs them and moved otherwise. A
    // failed send also cancels the local run, so a call to all never happens on this member alone.
    if (!client_->SendRpc(view.ViewID, std::string(method), target, actor, runHere ? args : std::move(args))) return;
  }
  if (runHere) InvokeRpc(view, method, args, MessageInfo{local, ServerTimestamp(), &view, CurrentRoom()});
}

void MultiplayerService::InvokeRpc(NetworkView& view, std::string_view method, const ValueArray& args,
                                   const MessageInfo& info) {
  bool found = false;
  // Looks at the behaviours on the view's own object. If several have the method, each runs, and a
  // failure in one is logged without stopping the others.
  for (NetworkBehaviour* behaviour : view.gameObject().GetComponents<NetworkBehaviour>()) {
    if (!behaviour->HasRpc(method)) continue;
    found = true;
    std::string error;
    if (!behaviour->InvokeRpc(method, args, info, error)) {
      Log::Error("Multiplayer: RPC '" + std::string(method) + "' on view " + std::to_string(view.ViewID) +
                 " not run: " + error);
    }
  }
  if (!found) {
    Log::Error("Multiplayer: RPC '" + std::string(method) + "' is not a method of view " + std::to_string(view.ViewID) +
               " ('" + view.gameObject().Name() + "')");
  }
}

// Calls no targets itself; they receive events only through OnEvent.
bool MultiplayerService::RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options) {
  return client_->RaiseEvent(code, std::move(content), options.Receivers, options.TargetActors);
}

bool MultiplayerService::LoadLevel(std::string_view scene) {
  // Checked before anything is sent, so the room is never told to load a scene that the master
  // client itself lacks.
  if (!engine_.Scenes().Contains(scene)) {
    Log::Error("Multiplayer: LoadLevel: no scene named '" + std::string(scene) + "'");
    return false;
  }
  // Only the master client, with scene sync on, takes the room along; for other members the load
  // stays local.
  if (InRoom() && autoSyncScene_ && IsMasterClient()) client_->SendLoadScene(std::string(scene));
  return LoadSceneHeld(scene);
}

bool MultiplayerService::LoadSceneHeld(std::string_view scene) {
  // No hold starts if the load is refused, because the active scene would not change and
  // BeginFrame would never release the messages.
  if (!engine_.LoadScene(scene)) return false;
  if (InRoom()) {
    // A second load before the first scene has run a frame waits for the second one.
    hold_ = {true, engine_.ActiveScene(), false};
    client_->HoldIncoming();
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// What the session reports

void MultiplayerService::OnConnectedToMaster() {
  // Copied before the targets are told, so they already see the name given by the server.
  nickname_ = client_->NickName();
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnConnectedToMaster(); });
}

void MultiplayerService::OnDisconnected(DisconnectCause cause) {
  DropRoomObjects();
  hold_ = {};
  ForEachTarget([cause](MultiplayerCallbacks& t) { t.OnDisconnected(cause); });
}

void MultiplayerService::OnJoinedLobby() {
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnJoinedLobby(); });
}

void MultiplayerService::OnLeftLobby() {
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnLeftLobby(); });
}

void MultiplayerService::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
  ForEachTarget([&rooms](MultiplayerCallbacks& t) { t.OnRoomListUpdate(rooms); });
}

void MultiplayerService::OnCreatedRoom() {
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnCreatedRoom(); });
}

void MultiplayerService::OnJoinedRoom() {
  // Ids are built from the actor number in this room, so numbering starts afresh with each join.
  nextViewNumber_ = 1;
  const Room* room = CurrentRoom();
  // Brings a member who joins late into the room's scene. The load starts before the targets hear
  // of the join, so messages that follow are already held.
  if (autoSyncScene_ && room != nullptr && !room->Scene().empty() && room->Scene() != engine_.ActiveSceneName()) {
    LoadSceneHeld(room->Scene());
  }
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnJoinedRoom(); });
}

void MultiplayerService::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
  ForEachTarget([&](MultiplayerCallbacks& t) { t.OnCreateRoomFailed(code, message); });
}

void MultiplayerService::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
  ForEachTarget([&](MultiplayerCallbacks& t) { t.OnJoinRoomFailed(code, message); });
}

void MultiplayerService::OnJoinRandomFailed(ErrorCode code, const std::string& message) {
  ForEachTarget([&](MultiplayerCallbacks& t) { t.OnJoinRandomFailed(code, message); });
}

void MultiplayerService::OnOperationFailed(protocol::Operation operation, ErrorCode, const std::string&,
                                           std::int32_t subject) {
  // A refused creation leaves nothing behind here either.
  if (operation != protocol::Operation::Instantiate) return;
  // For a creation the subject is the view id. The lookup may find nothing if the game has
  // destroyed the object in the meantime.
  if (NetworkView* view = GetView(subject); view != nullptr && view->instantiated_) DestroyLocally(*view);
}

void MultiplayerService::OnLeftRoom() {
  DropRoomObjects();
  hold_ = {};
  // With hold_ cleared, BeginFrame no longer releases anything, so the client must be released
  // here.
  client_->ReleaseIncoming();
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnLeftRoom(); });
}

void MultiplayerService::OnKicked() {
  ForEachTarget([](MultiplayerCallbacks& t) { t.OnKicked(); });
}

void MultiplayerService::OnPlayerEnteredRoom(Player& player) {
  ForEachTarget([&player](MultiplayerCallbacks& t) { t.OnPlayerEnteredRoom(player); });
}

void MultiplayerService::OnPlayerLeftRoom(Player& player) {
  // What the leaver still owned now belongs to the room (the server destroyed its creations
  // first when the room cleans up after leavers).
  for (const auto& [viewId, ref] : views_) {
    // Done before the targets are told, so they see the new ownership. From here on IsMine is true
    // for these views on the master client.
    if (NetworkView* view = ref.Get(); view != nullptr && view->owner_ == player.ActorNumber()) view->owner_ = 0;
  }
  ForEachTarget([&player](MultiplayerCallbacks& t) { t.OnPlayerLeftRoom(player); });
}

void MultiplayerService::OnMasterClientSwitched(Player& player) {
  ForEachTarget([&player](MultiplayerCallbacks& t) { t.OnMasterClientSwitched(player); });
}

void MultiplayerService::OnRoomPropertiesUpdate(const Properties& changed) {
  ForEachTarget([&changed](MultiplayerCallbacks& t) { t.OnRoomPropertiesUpdate(changed); });
}

void MultiplayerService::OnPlayerPropertiesUpdate(Player& player, const Properties& changed) {
  ForEachTarget([&](MultiplayerCallbacks& t) { t.OnPlayerPropertiesUpdate(player, changed); });
}

void MultiplayerService::OnRpc(const protocol::RpcCall& call) {
  NetworkView* view = GetView(call.viewId);
  // Logged only at debug level, since a call can cross with the destruction of its view in normal
  // play.
  if (view == nullptr) {
    Log::Debug("Multiplayer: RPC '" + call.method + "' for view " + std::to_string(call.viewId) +
               ", which does not exist here, dropped");
    return;
  }
  Room* room = CurrentRoom();
  // The info carries the time at which the call was sent, not when it ran here, so a method can
  // allow for the delay, including time spent held.
  InvokeRpc(*view, call.method, call.args,
            MessageInfo{room->FindPlayer(call.sender), static_cast<std::int64_t>(call.sentTime), view, room});
}

void MultiplayerService::OnEvent(const protocol::EventRaised& event) {
  const EventData data{event.code, event.content, event.sender};
  ForEachTarget([&data](MultiplayerCallbacks& t) { t.OnEvent(data); });
}

void MultiplayerService::OnInstantiated(const protocol::Instantiated& message) {
  // The object already here wins; building a second one would only end in RegisterView refusing
  // it.
  if (GetView(message.viewId) != nullptr) {
    Log::Error("Multiplayer: view id " + std::to_string(message.viewId) + " exists already; creation ignored");
    return;
  }
  Create(message.prefab, {message.position.x, message.position.y, message.position.z}, message.rotation, message.viewId,
         message.owner, message.creator, message.roomObject, message.group, message.data,
         static_cast<std::int64_t>(message.serverTime));
}

void MultiplayerService::OnDestroyed(const std::vector<std::int32_t>& viewIds) {
  for (std::int32_t viewId : viewIds) {
    // Ids already gone here, for example after a local Destroy, are passed over silently.
    if (NetworkView* view = GetView(viewId)) DestroyLocally(*view);
  }
}

void MultiplayerService::OnOwnerChanged(const protocol::OwnerChanged& message) {
  NetworkView* view = GetView(message.viewId);
  if (view == nullptr) return;
  view->owner_ = message.owner;
  // A previous owner of 0 means the room, and targets then get null.
  Player* previous = message.previousOwner != 0 ? CurrentRoom()->FindPlayer(message.previousOwner) : nullptr;
  // A target may destroy the object during the dispatch; the Ref then tests false and the
  // remaining targets are not called with a dead view.
  engine::Ref<NetworkView> alive(view);
  ForEachTarget([&](MultiplayerCallbacks& t) {
    if (alive) t.OnOwnershipTransfered(*alive, previous);
  });
}

void MultiplayerService::OnOwnershipRequested(const protocol::OwnershipRequested& message) {
  NetworkView* view = GetView(message.viewId);
  Player* requester = CurrentRoom()->GetPlayer(message.requester);
  // Nothing changes hands here: the request is only reported, and the owner stays as it is unless
  // a transfer follows.
  if (view == nullptr || requester == nullptr) return;
  engine::Ref<NetworkView> alive(view);
  ForEachTarget([&](MultiplayerCallbacks& t) {
    if (alive) t.OnOwnershipRequest(*alive, *requester);
  });
}

void MultiplayerService::OnState(const protocol::StateRelay& message) {
  Room* room = CurrentRoom();
  Player* sender = room->FindPlayer(message.sender);
  for (const protocol::StateEntry& entry : message.entries) {
    NetworkView* view = GetView(entry.viewId);
    // State sent by a former owner can arrive after this member has taken the view over; applying
    // it would overwrite the local state.
    if (view == nullptr || IsMine(*view)) continue;
    // The stream now reads the received values through the same OnSerializeView that wrote them,
    // so an observer must read in the order it wrote.
    NetworkStream stream(entry.values);
    MessageInfo info{sender, static_cast<std::int64_t>(message.sentTime), view, room};
    for (const auto& component : view->gameObject().Components()) {
      if (auto* observer = dynamic_cast<StreamObserver*>(component.get())) observer->OnSerializeView(stream, info);
    }
  }
}

void MultiplayerService::OnSceneChanged(const std::string& scene) {
  if (!autoSyncScene_) return;
  if (!engine_.Scenes().Contains(scene)) {
    Log::Error("Multiplayer: the room loaded scene '" + scene + "', which this client does not have");
    return;
  }
  // Unlike OnJoinedRoom, this loads the scene even if one of that name is active, so a level
  // restarted by the master client restarts here too.
  LoadSceneHeld(scene);
}

}  // namespace platform::multiplayer
