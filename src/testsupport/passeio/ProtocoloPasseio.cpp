/*
 * Carries requests and answers between coordinator and workstation through small files whose
 * presence is the signal. A normal exchange is pronta once, then pedido and resposta for each
 * step, with encontro and segue between them when the step stops at its meeting point. Messages
 * are taken by reading and deleting, while state marks are only looked at until the side in charge
 * removes them. The serializar functions and their readers below must change together, since they
 * share the line format.
 */
#include "testsupport/passeio/ProtocoloPasseio.h"

#include <QFile>

namespace pellurix::passeio {

namespace {

// File names inside the workstation's folder. For segue and pronta the content is empty and
// existence alone is the message.
constexpr auto kPedido = "pedido";
constexpr auto kResposta = "resposta";
constexpr auto kEncontro = "encontro";
constexpr auto kSegue = "segue";
constexpr auto kPronta = "pronta";

// One line per field: line breaks inside a text would start another.
QString umaLinha(QString texto)
{
    return texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Tries each type against nomeDoDesfecho, so the spelling is kept in one place; a new type must be
// added to this list to be readable.
std::optional<Desfecho::Tipo> tipoDoNome(const QString& nome)
{
    for (auto tipo :
        { Desfecho::Tipo::Feito, Desfecho::Tipo::Recusado, Desfecho::Tipo::SemAlvo, Desfecho::Tipo::Falhou }) {
        if (nomeDoDesfecho(tipo) == nome)
            return tipo;
    }
    return std::nullopt;
}

} // namespace

CanalEstacao::CanalEstacao(const QString& pasta)
    : m_pasta(pasta)
{
    QDir().mkpath(m_pasta);
}

QString CanalEstacao::arquivo(const char* nome) const
{
    return QDir(m_pasta).filePath(QLatin1String(nome));
}

void CanalEstacao::escreverInteiro(const char* nome, const QByteArray& conteudo) const
{
    const QString destino = arquivo(nome);
    const QString provisorio = destino + QStringLiteral(".novo");
    QFile f(provisorio);
    // A failed open or a short write returns before the destination is touched, so an earlier
    // message stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        return;
    // Closing flushes the buffer; renaming first could show the reader a file that is not yet
    // complete.
    f.close();
    // QFile::rename does not overwrite, so the old file must go first. A reader looking between
    // the two calls finds no file and simply polls again.
    QFile::remove(destino);
    QFile::rename(provisorio, destino);
}

std::optional<QByteArray> CanalEstacao::tomar(const char* nome) const
{
    QFile f(arquivo(nome));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray conteudo = f.readAll();
    f.close();
    // Deleting after reading makes each message count once; left in place, the same request would
    // be run again on the next poll.
    f.remove();
    return conteudo;
}

void CanalEstacao::pedir(const PedidoEstacao& pedido) const
{
    escreverInteiro(kPedido, serializar(pedido));
}

std::optional<RespostaEstacao> CanalEstacao::tomarResposta() const
{
    const auto conteudo = tomar(kResposta);
    // No file yet and a text that cannot be read both give nullopt, and in the second case the
    // file has already been consumed.
    return conteudo ? lerResposta(*conteudo) : std::nullopt;
}

bool CanalEstacao::noEncontro() const
{
    return QFile::exists(arquivo(kEncontro));
}

AlvoPasso CanalEstacao::alvoNoEncontro() const
{
    QFile f(arquivo(kEncontro));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // "venda 31" gives kind venda and key 31. An empty file splits into one empty part and gives
    // no target, and a kind containing a space would be rejected the same way.
    const QStringList partes = QString::fromUtf8(f.readAll()).trimmed().split(QLatin1Char(' '));
    if (partes.size() != 2)
        return {};
    return { partes[0], partes[1].toInt() };
}

void CanalEstacao::liberarEncontro() const
{
    // The mark goes before the release is written. In the other order the workstation could move
    // on while noEncontro still answered true for a meeting already over.
    QFile::remove(arquivo(kEncontro));
    escreverInteiro(kSegue, {});
}

void CanalEstacao::limpar() const
{
    // The ready mark goes too, so pronta() speaks of the next workstation and not of the one that
    // was killed.
    for (const char* nome : { kPedido, kResposta, kEncontro, kSegue, kPronta })
        QFile::remove(arquivo(nome));
}

bool CanalEstacao::pronta() const
{
    return QFile::exists(arquivo(kPronta));
}

std::optional<PedidoEstacao> CanalEstacao::tomarPedido() const
{
    const auto conteudo = tomar(kPedido);
    return conteudo ? lerPedido(*conteudo) : std::nullopt;
}

void CanalEstacao::responder(const RespostaEstacao& resposta) const
{
    escreverInteiro(kResposta, serializar(resposta));
}

void CanalEstacao::chegarAoEncontro(const AlvoPasso& alvo) const
{
    // A release left from an earlier meeting would end this one at once. It must be removed before
    // encontro appears, because the coordinator may answer as soon as it sees that file.
    QFile::remove(arquivo(kSegue));
    escreverInteiro(
        kEncontro, alvo.chave ? QStringLiteral("%1 %2").arg(alvo.tipo).arg(alvo.chave).toUtf8() : QByteArray());
}

bool CanalEstacao::liberado() const
{
    QFile segue(arquivo(kSegue));
    // Consumes the release, so it frees one meeting. If the removal fails the answer is false and
    // the caller's next poll tries again.
    return segue.exists() && segue.remove();
}

void CanalEstacao::marcarPronta() const
{
    escreverInteiro(kPronta, {});
}

QByteArray serializar(const PedidoEstacao& pedido)
{
    if (pedido.fim)
        return "fim\n";
    QString texto = QStringLiteral("passo %1\ninicio %2\nencontro %3\n")
                        .arg(textoDoPasso(pedido.passo), pedido.primeiroDia.toString(Qt::ISODate))
                        .arg(pedido.comEncontro ? 1 : 0);
    // The target line is written only for a non-zero key, which is how the reader tells a guest
    // with a target from other steps.
    if (pedido.alvoDoAnfitriao.chave)
        texto += QStringLiteral("alvo %1 %2\n").arg(pedido.alvoDoAnfitriao.tipo).arg(pedido.alvoDoAnfitriao.chave);
    return texto.toUtf8();
}

std::optional<PedidoEstacao> lerPedido(const QByteArray& texto)
{
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    PedidoEstacao pedido;
    if (linhas.value(0) == QLatin1String("fim")) {
        pedido.fim = true;
        return pedido;
    }
    // The request is read by position: step, first day, meeting flag, then an optional target. The
    // mid offsets below skip the field names, for example 6 characters for "passo ".
    if (linhas.size() < 3 || !linhas[0].startsWith(QLatin1String("passo ")))
        return std::nullopt;
    const auto passo = lerPasso(linhas[0].mid(6));
    if (!passo)
        return std::nullopt;
    pedido.passo = *passo;
    pedido.primeiroDia = QDate::fromString(linhas[1].mid(7), Qt::ISODate);
    pedido.comEncontro = linhas[2] == QLatin1String("encontro 1");
    if (linhas.size() > 3 && linhas[3].startsWith(QLatin1String("alvo "))) {
        const QStringList alvo = linhas[3].mid(5).split(QLatin1Char(' '));
        if (alvo.size() == 2)
            pedido.alvoDoAnfitriao = { alvo[0], alvo[1].toInt() };
    }
    return pedido;
}

QByteArray serializar(const RespostaEstacao& r)
{
    // Only the free texts pass through umaLinha; the other fields are numbers or fixed names that
    // cannot hold a line break.
    QStringList linhas { QStringLiteral("numero %1").arg(r.numero),
        QStringLiteral("desfecho %1").arg(nomeDoDesfecho(r.desfecho.tipo)),
        QStringLiteral("detalhe %1").arg(umaLinha(r.desfecho.detalhe)), QStringLiteral("inicio %1").arg(r.inicioMs),
        QStringLiteral("fim %1").arg(r.fimMs), QStringLiteral("encontro %1").arg(r.passouPeloEncontro ? 1 : 0) };
    for (const QString& c : r.caixas)
        linhas << QStringLiteral("caixa ") + umaLinha(c);
    for (const QString& p : r.proibidas)
        linhas << QStringLiteral("proibida ") + umaLinha(p);
    return (linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

std::optional<RespostaEstacao> lerResposta(const QByteArray& texto)
{
    RespostaEstacao r;
    bool temDesfecho = false;
    for (const QString& linha : QString::fromUtf8(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Only the first space separates field from value, so "detalhe pedido 12 cancelado" keeps
        // "pedido 12 cancelado" whole. Fields are found by name, in any order, and unknown ones
        // are ignored.
        const qsizetype espaco = linha.indexOf(QLatin1Char(' '));
        const QString campo = espaco < 0 ? linha : linha.left(espaco);
        const QString valor = espaco < 0 ? QString() : linha.mid(espaco + 1);
        if (campo == QLatin1String("numero"))
            r.numero = valor.toInt();
        else if (campo == QLatin1String("desfecho")) {
            const auto tipo = tipoDoNome(valor);
            if (!tipo)
                return std::nullopt;
            r.desfecho.tipo = *tipo;
            temDesfecho = true;
        } else if (campo == QLatin1String("detalhe"))
            r.desfecho.detalhe = valor;
        else if (campo == QLatin1String("inicio"))
            r.inicioMs = valor.toLongLong();
        else if (campo == QLatin1String("fim"))
            r.fimMs = valor.toLongLong();
        else if (campo == QLatin1String("encontro"))
            r.passouPeloEncontro = valor == QLatin1String("1");
        else if (campo == QLatin1String("caixa"))
            r.caixas << valor;
        else if (campo == QLatin1String("proibida"))
            r.proibidas << valor;
    }
    // The outcome is the one field that must be present; the others keep their defaults when
    // missing.
    if (!temDesfecho)
        return std::nullopt;
    return r;
}

} // namespace pellurix::passeio
