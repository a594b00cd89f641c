/*
 * Listens on the local socket of the first instance and answers each hand-over with one number. A
 * new connection is first checked for its user, then gets its own decoder and time limit; arriving
 * bytes feed the decoder until it completes or refuses. The handler runs inside the data callback,
 * and its result is the reply.
 */
#include "platform/qt/SingleInstanceServer.h"

#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace platform {

SingleInstanceServer::SingleInstanceServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &SingleInstanceServer::OnNewConnection);
}

SingleInstanceServer::~SingleInstanceServer() = default;

bool SingleInstanceServer::Listen(const std::filesystem::path& socketPath, std::string& error) {
  const QString name = QString::fromStdString(socketPath.string());
  // A socket file left by a crash would make listen fail. This removes one still in use as well,
  // so the caller must already hold the instance lock.
  QLocalServer::removeServer(name);
  // The access option takes effect only when set before listen.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    error = server_->errorString().toStdString();
    return false;
  }
  return true;
}

bool SingleInstanceServer::IsListening() const { return server_->isListening(); }

void SingleInstanceServer::OnNewConnection() {
  // One signal may stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    uid_t peer = 0;
    if (!PeerUidOfSocket(static_cast<int>(socket->socketDescriptor()), peer) ||
        !PeerAllowed(peer, geteuid())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    Serve(socket);
  }
}

void SingleInstanceServer::Serve(QLocalSocket* socket) {
  // The callback shares ownership, so the decoder keeps its partial input between calls and goes
  // when the socket's connection to the callback does.
  auto decoder = std::make_shared<HandOverDecoder>();
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
  // Started once and not renewed by data, so it limits the whole hand-over, however slowly the
  // bytes come.
  timer->start(kPeerTimeoutMs);
  auto onData = [this, socket, decoder, timer] {
    // Bytes after a verdict are ignored, so the handler runs at most once per connection.
    if (decoder->CurrentState() != HandOverDecoder::State::NeedMore) return;
    const QByteArray bytes = socket->readAll();
    switch (decoder->Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
    case HandOverDecoder::State::NeedMore:
      return;
    case HandOverDecoder::State::Refused:
      timer->stop();
      socket->write(QByteArray::fromStdString(EncodeHandOverReply(0)));
      socket->disconnectFromServer();
      return;
    case HandOverDecoder::State::Complete: {
      timer->stop();
      const int32_t reply = handler_ ? handler_(decoder->Tag(), decoder->Data()) : 0;
      socket->write(QByteArray::fromStdString(EncodeHandOverReply(reply)));
      // Closes only after the pending reply is written; abort would drop it.
      socket->disconnectFromServer();
      return;
    }
    }
  };
  connect(socket, &QLocalSocket::readyRead, this, onData);
  // Data that came before the connect above may raise no further readyRead, so it is read now.
  if (socket->bytesAvailable() > 0) onData();
}

} // namespace platform
