/*
 * Answers three independent questions for the order screen: how the branch is issuing NFC-e, what
 * waits in the offline queue, and whether the tax authority's service responds. The first two read
 * the database at each call and return finished texts, with the current time passed in by the
 * caller. The third goes through a function installed by definirTestaStatusServico and held behind
 * a mutex. Prepara_Status_Servico_NFCe runs that function and returns a task that can be run on
 * another thread.
 */
#include "sales/orders/StatusNFCe.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QMutex>
#include <QSqlQuery>

namespace pellurix {

namespace {

// The mutex guards servico, which may be replaced on one thread while another is copying it.
struct ServicoStatus {
    QMutex trava;
    std::function<TarefaStatusServico(const QString&)> servico;
};

// A local static is built on first use, and C++ makes that safe between threads, so the service
// can be installed at any point of the start-up.
ServicoStatus& servicoStatus()
{
    static ServicoStatus s;
    return s;
}

} // namespace

ModoEmissaoNFCe Modo_Emissao_NFCe(const QDateTime& agora)
{
    const QString valor = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"),
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA"), QStringLiteral("CONTEUDO"),
        Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial }))
                              .trimmed();
    ModoEmissaoNFCe m;
    // Any other content, including an empty one, means normal emission.
    m.contingencia = valor == QLatin1String("9") || valor == QLatin1String("10");
    if (m.contingencia) {
        m.texto1 = QStringLiteral("Contingência");
        m.texto2 = QStringLiteral("OFF-LINE");
        // Only a text: 14:00:55 is shown as 14:01:05. Nothing is scheduled here, so the caller's
        // timer has to keep to the same 10 seconds.
        m.proximaVerificacao = QStringLiteral("Próxima verificação do retorno de contingência: ")
            + agora.addSecs(10).toString(QStringLiteral("hh:mm:ss"));
    } else {
        m.texto1 = QStringLiteral("Normal");
        m.texto2 = QStringLiteral("On-Line");
    }
    return m;
}

// Adds 24 hours to the emission and picks the wording by comparing calendar days. An NFC-e issued
// on 10/03 at 14:30 is due on 11/03 at 14:30:00: seen on 10/03 the text says "amanhã", on 11/03
// "hoje", and from 12/03 on it says the term expired, with the full date.
QString Prazo_Contingencia_NFCe(const QDateTime& emissao, const QDateTime& agora)
{
    const QDateTime prazo = emissao.addSecs(24 * 3600);
    const QString hora = prazo.toString(QStringLiteral("hh:mm:ss"));
    const QDate dia = prazo.date();
    if (dia == agora.date())
        return QStringLiteral("O prazo para envio da sua primeira NFC-e expira (termina) as ") + hora
            + QStringLiteral(" de hoje por determinação da Receita(SEFAZ)");
    if (dia > agora.date())
        return QStringLiteral("O prazo para envio da sua primeira NFC-e expira (termina) as ") + hora
            + QStringLiteral(" de amanhã por determinação da Receita(SEFAZ)");
    return QStringLiteral("O prazo para envio da sua primeira NFC-e expirou (terminou) as ") + hora
        + QStringLiteral(" de ") + dia.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" por determinação da Receita(SEFAZ)");
}

// Counts the pending rows and keeps the earliest emission in one pass. An empty optional and a
// queue of 0 are different answers, so a database error must not be turned into 0: that would hide
// a panel that may still have notes waiting.
std::optional<FilaContingenciaNFCe> Fila_Contingencia_NFCe(const QDateTime& agora)
{
    try {
        if (Le_Config_Silencioso(
                QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA"), false)
            != QLatin1String("S"))
            return std::nullopt;
        QSqlQuery pendentes;
        if (!Lista_NFCe_Contingencia_Pendentes(pendentes))
            return std::nullopt;
        FilaContingenciaNFCe fila;
        QDateTime primeira;
        // The list has no order of its own: the deadline that matters is the one of the oldest NFC-e.
        while (pendentes.next()) {
            ++fila.quantidade;
            const QDateTime emissao(pendentes.value(QStringLiteral("DATA_EMISSAO")).toDate(),
                pendentes.value(QStringLiteral("HORA")).toTime());
            if (!primeira.isValid() || emissao < primeira)
                primeira = emissao;
        }
        // Has to come before the validity test below, because an empty list also leaves primeira
        // invalid and would be reported as unreadable.
        if (fila.quantidade == 0)
            return fila;
        const QString n = QString::number(fila.quantidade);
        fila.envio = fila.quantidade == 1 ? QStringLiteral("Consta ") + n
                + QStringLiteral(" NFCe em contingência OFF-LINE aguardando para ser enviada para Receita(SEFAZ)")
                                          : QStringLiteral("Constam ") + n
                + QStringLiteral(
                    " NFCe(s) em contingência OFF-LINE aguardando para serem enviadas para Receita(SEFAZ)");
        // Rows were found but none gave a usable date, so no deadline can be stated.
        if (!primeira.isValid())
            return std::nullopt;
        fila.prazo = Prazo_Contingencia_NFCe(primeira, agora);
        return fila;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void definirTestaStatusServico(std::function<TarefaStatusServico(const QString& cnpj)> preparar)
{
    ServicoStatus& s = servicoStatus();
    const QMutexLocker trava(&s.trava);
    s.servico = std::move(preparar);
}

// Copies the function under the lock and calls it after releasing it, so a slow preparation blocks
// nobody and may itself install another service without a deadlock. The returned task is never
// empty, whether no service is installed or the service returned an empty one, so callers can run
// it untested.
TarefaStatusServico Prepara_Status_Servico_NFCe(const QString& cnpj)
{
    std::function<TarefaStatusServico(const QString&)> preparar;
    {
        ServicoStatus& s = servicoStatus();
        const QMutexLocker trava(&s.trava);
        preparar = s.servico;
    }
    TarefaStatusServico tarefa = preparar ? preparar(cnpj) : TarefaStatusServico();
    // Without the NFC-e subsystem nothing is asked of the tax authority: never a green light.
    if (!tarefa)
        tarefa = [] { return int(StatusFalha); };
    return tarefa;
}

// Blocks until the service answers; a screen that must stay responsive runs the prepared task on a
// worker instead.
int Testa_Status_Servico_NFCe(const QString& cnpj)
{
    return Prepara_Status_Servico_NFCe(cnpj)();
}

// The search ignores case, so "dadosPFX" matches too, while the original spelling is kept in the
// text shown.
QString Mensagem_Falha_Status(const QString& erro)
{
    if (!erro.toUpper().contains(QLatin1String("DADOSPFX")))
        return {};
    return QStringLiteral("Não foi possível enviar a NFC-e para Sefaz, pois existe um problema com o CERTIFICADO "
                          "DIGITAL. Verifique se o certificado está instalado, ou se ele ainda é válido (DATA DE "
                          "VALIDADE). ||Descrição técnica do erro: ")
        + erro;
}

} // namespace pellurix
