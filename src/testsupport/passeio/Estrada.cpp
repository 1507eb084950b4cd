/*
 * Gives a running road its draws, its target, its clock and its meeting point, and finds roads by
 * name. A road normally picks a target, which is stored in the context, and then calls encontro,
 * which hands that target to the callback. Draws come from one generator seeded by the step, so
 * their order is part of what makes a step repeatable.
 */
#include "testsupport/passeio/Estrada.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/MensagensPasseio.h"

#include <QSqlQuery>
#include <utility>

namespace pellurix::passeio {

// These names also travel in the answer file, where tipoDoNome finds the type by comparing against
// them, so they must stay distinct.
QString nomeDoDesfecho(Desfecho::Tipo tipo)
{
    switch (tipo) {
    case Desfecho::Tipo::Feito:
        return QStringLiteral("feito");
    case Desfecho::Tipo::Recusado:
        return QStringLiteral("recusado");
    case Desfecho::Tipo::SemAlvo:
        return QStringLiteral("sem-alvo");
    case Desfecho::Tipo::Falhou:
        return QStringLiteral("falhou");
    }
    return {};
}

ContextoPasso::ContextoPasso(const Passo& passo, const QDate& primeiroDia, MensagensPasseio& mensagens,
    std::function<void(const AlvoPasso&)> encontro, AlvoPasso doAnfitriao)
    : m_passo(passo)
    , m_primeiroDia(primeiroDia)
    , m_sorteio(passo.semente)
    , m_mensagens(mensagens)
    , m_encontro(std::move(encontro))
    , m_doAnfitriao(std::move(doAnfitriao))
{
}

int ContextoPasso::sortear(int de, int ate)
{
    // The qualifier is needed because the member of the same name hides the free function.
    return passeio::sortear(m_sorteio, de, ate);
}

bool ContextoPasso::moeda(int porCento)
{
    return passeio::moeda(m_sorteio, porCento);
}

int ContextoPasso::escolherChave(const QString& sql, const QVariantList& valores)
{
    QList<int> chaves;
    // The draw picks a position, so the same seed gives the same key only when the statement
    // returns its rows in the same order. An empty list uses no draw.
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        chaves << q.value(0).toInt();
    return chaves.isEmpty() ? 0 : escolher(chaves);
}

int ContextoPasso::escolherAlvo(
    const QString& tipo, const QString& sqlQueAge, const QString& sqlQualquer, const QVariantList& valores)
{
    QList<int> chaves;
    // The coin is tossed before the host's target is looked at, so a guest too may read the wider
    // list. With keys 4, 7 and 9, a host's 7 is taken without a draw, while a host's 8 leads to a
    // draw among the three.
    QSqlQuery q = Executa_Select(moeda(kPorCentoAlvoQualquer) ? sqlQualquer : sqlQueAge, valores);
    while (q.next())
        chaves << q.value(0).toInt();
    int chave = 0;
    if (m_doAnfitriao.tipo == tipo && chaves.contains(m_doAnfitriao.chave))
        chave = m_doAnfitriao.chave;
    else if (!chaves.isEmpty())
        chave = escolher(chaves);
    if (chave)
        marcarAlvo(tipo, chave);
    return chave;
}

QDate ContextoPasso::data() const
{
    return m_primeiroDia.addDays(m_passo.dia);
}

QDateTime ContextoPasso::momento() const
{
    // Minute 0 is 08:00 and minute 95 is 09:35. QTime wraps at midnight without moving the date,
    // so minutes must stay below 960; drawn schedules stop at 600.
    return QDateTime(data(), QTime(8, 0).addSecs(60 * m_passo.minuto));
}

void ContextoPasso::encontro()
{
    if (m_passou)
        return;
    // Set before the callback, so a second arrival during the wait returns at once. It is set even
    // when there is no callback.
    m_passou = true;
    if (m_encontro)
        m_encontro(m_alvo);
}

QString ContextoPasso::ultimaCaixa() const
{
    const QList<MensagensRoteirizadas::Registro>& caixas = m_mensagens.registros();
    if (caixas.isEmpty())
        return QStringLiteral("nenhuma mensagem");
    const MensagensRoteirizadas::Registro& ultima = caixas.last();
    const QString texto = QString(ultima.texto).replace(QLatin1Char('|'), QLatin1Char(' ')).simplified();
    // For a plain question, any answer other than RespSim is told as "Não".
    if (ultima.tipo == MsgPergunta && ultima.resposta != RespSim)
        return QStringLiteral("respondido Não a \"%1\"").arg(texto);
    return texto;
}

const Estrada* estradaDoPasseio(const QString& nome)
{
    for (const Estrada& e : estradasDoPasseio()) {
        if (e.nome == nome)
            return &e;
    }
    return nullptr;
}

QList<PerfilEstrada> perfisDasEstradas()
{
    QList<PerfilEstrada> perfis;
    // Copies only what drawing a schedule needs and leaves the executable part behind. The values
    // follow PerfilEstrada's field order.
    for (const Estrada& e : estradasDoPasseio())
        perfis << PerfilEstrada { e.nome, e.filial, e.atores, e.porMilPerdas };
    return perfis;
}

} // namespace pellurix::passeio
