#pragma once

#include <QString>
#include <functional>

// The program's one HTTP GET, for the web services that answer a body (the CNPJ look-up among them).
namespace pellurix {

// One GET: the body of the answer, or the error text when `ok` is false.
struct RespostaHttp {
    bool ok = false;
    QString corpo;
    bool semConexao = false; // the service was never reached (no network, unknown host, refused, timed out)
};
using RequisicaoHttp = std::function<RespostaHttp(const QString& url)>;

// The user agent the web services see.
inline const QString kAgenteHttp = QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64)");

// The largest body a GET takes: the services answer a few kilobytes; a longer answer is refused before it
// fills the memory.
inline constexpr qint64 kLimiteCorpoHttp = 4 * 1024 * 1024;

// One GET with the server's certificate checked: ok with a non-empty body of a 2xx answer. `milissegundos`
// bounds the whole request (a peer that keeps sending a byte now and then is cut there too); a body above
// kLimiteCorpoHttp is refused. Otherwise the text is "Erro ao fazer requisição GET." CRLF "URL: " url CRLF
// "Erro: " and the cause (an answer other than 2xx names its status, followed by the body the service sent
// with it).
RespostaHttp Requisicao_HTTP_GET(const QString& url, int milissegundos = 30000);
// Replaces the GET (tests); an empty function restores the real one.
void definirRequisicaoHttp(RequisicaoHttp requisicao);

} // namespace pellurix
