#pragma once

// A listening TCP socket on 127.0.0.1 with a free port, for servers that tests build to
// misbehave (closing at once, never answering, never reading). Connections wait in the
// kernel's backlog until someone accepts them.
class LoopbackListener
{
public:
    // receiveBuffer > 0 sets the receive buffer that accepted (and waiting) connections inherit.
    explicit LoopbackListener(int receiveBuffer = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int socket() const { return m_socket; }
    int port() const { return m_port; }
    // Wakes a thread blocked in accept() on the socket, which then fails.
    void shutdown();

private:
    int m_socket = -1;
    int m_port = 0;
};
