#pragma once
// The listening side of the single-instance hand-over (see platform/SingleInstance.h): accepts
// local connections from processes of the same user, decodes one hand-over per connection, lets
// the handler answer it, and sends the answer back.
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace platform {

class SingleInstanceServer : public QObject {
  Q_OBJECT
public:
  // Returns the value sent back to the other process.
  using Handler = std::function<int32_t(uint32_t tag, const std::string& data)>;

  explicit SingleInstanceServer(Handler handler, QObject* parent = nullptr);
  ~SingleInstanceServer() override;

  // Listens on the socket path. Call it only while holding the instance lock: a socket file left
  // by a crashed instance is removed first.
  bool Listen(const std::filesystem::path& socketPath, std::string& error);
  bool IsListening() const;

  // Milliseconds a peer may take to send its hand-over.
  static constexpr int kPeerTimeoutMs = 5000;

private:
  void OnNewConnection();
  void Serve(QLocalSocket* socket);

  Handler handler_;
  QLocalServer* server_;
};

} // namespace platform
