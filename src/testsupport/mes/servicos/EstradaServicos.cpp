/*
 * Runs a day of service orders against the connected database: each order is drawn at random,
 * saved, closed and billed by an NFS-e, whose stored row is then read back into the result. The
 * entry point builds one workshop object, which loads services, clients and seller once, stops if
 * any of them is missing, and then serves the orders one after another. The generator, the result
 * and the scripted message box are shared by reference, so every draw advances the caller's
 * generator and failures gather as text in one list. Answers to message boxes are queued before
 * the call that will show them.
 */
#include "testsupport/mes/servicos/EstradaServicos.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "nfse/tela/EnvioTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "services/DocumentoOS.h"
#include "services/FechaOS.h"
#include "services/GravacaoOS.h"
#include "services/SituacaoOS.h"
#include "shared/core/Erros.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/mes/CaixaRoteirizada.h"

#include <QSqlQuery>

namespace pellurix::mes {

QList<ServicoDaCasa> servicosComPreco()
{
    QList<ServicoDaCasa> servicos;
    // The fixed order matters: services are drawn by position in this list, so the same seed picks
    // the same ones only while the rows come back in the same sequence.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO, DESCRICAO, VALOR from SERVICOS where VALOR > 0 and CODIGO > 2 order by CODIGO"));
    while (q.next())
        servicos << ServicoDaCasa { q.value(0).toInt(), textoDoCampo(q, 1).trimmed(), decimalDoCampo(q, 2) };
    return servicos;
}

// The consumer is not a taker; one of another state may be refused (the screen warns that it may). Takers who
// withhold the ISS are left to the NFS-e tests: the roads bill without withholding.
QList<ClienteDaCasa> tomadoresCadastrados()
{
    QList<ClienteDaCasa> clientes;
    // A null document or city leaves the client out, while a null ISS_RETIDO counts as 'N' and
    // keeps it. The state is read from the configuration on each call.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_CLIENTE, NOME, CGC_CPF from CLIENTES where "
                                                "CODIGO_CLIENTE > 1 and coalesce(CGC_CPF, '') <> '' and "
                                                "coalesce(CODIGO_CIDADE, 0) > 0 and coalesce(ISS_RETIDO, 'N') <> 'S' "
                                                "and ESTADO = ? order by CODIGO_CLIENTE"),
        { Le_Config(QStringLiteral("TXT"), QStringLiteral("Empresa-UF")).trimmed() });
    while (q.next())
        clientes << ClienteDaCasa { q.value(0).toInt(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed() };
    return clientes;
}

bool digitarNFSe(nfse::TelaNFSeModelo& tela, const QString& cpfCnpj, const QString& descricao, const Decimal& valor)
{
    // The opening comes first because its last step prepares a new document; the fields typed
    // below belong to that one. The totals come last, once the value is in place.
    if (!abrirNFSe(tela) || !tela.Sai_CPF_CNPJ_Tomador(cpfCnpj))
        return false;
    tela.documento().descricao = descricao;
    tela.documento().valores.valorServicos = valor;
    tela.Calcula_Totais();
    return true;
}

nfse::JanelaEnvioNFSe janelaNFSeSemTela()
{
    nfse::JanelaEnvioNFSe janela;
    janela.perguntarEnvio = [] { return true; };
    janela.abaServicoVisivel = [] { return false; };
    nfse::Completa_Janela_NFSe(janela);
    return janela;
}

bool abrirNFSe(nfse::TelaNFSeModelo& tela)
{
    // The steps stop at the first refusal, so no new document is prepared when the state or the
    // configuration is refused.
    return tela.Verifica_UF_Emitente() && tela.Verifica_Configuracao_Abertura() && tela.Prepara_Nova_NFSe();
}

namespace {

// Both ends are included, so a list is drawn with size - 1 as the upper end. `de` must not exceed
// `ate`, which rules out an empty list.
int sorteiaServico(std::mt19937& sorteio, int de, int ate)
{
    return std::uniform_int_distribution<int>(de, ate)(sorteio);
}

class Oficina {
public:
    Oficina(const QDate& dia, std::mt19937& sorteio, ResultadoServicos& resultado)
        : m_dia(dia)
        , m_sorteio(sorteio)
        , m_resultado(resultado)
        , m_servicos(servicosComPreco())
        , m_clientes(tomadoresCadastrados())
        , m_vendedor(
              Consulta_Valor_SQL(QStringLiteral("select min(CODIGO) from FUNCIONA where VENDEDOR = 'S'")).toInt())
        , m_caixa(caixaRoteirizada())
    {
    }

    // Must hold before the first order: with an empty list the draw would run from 0 to -1. Each
    // lack adds its own message, so one run reports them all. A missing seller shows up as 0,
    // since min() over no rows is null.
    bool pronta()
    {
        if (m_servicos.isEmpty())
            m_resultado.falhas << QStringLiteral("Serviços: nenhum serviço cadastrado com valor.");
        if (m_clientes.isEmpty())
            m_resultado.falhas << QStringLiteral("Serviços: nenhum cliente com CPF/CNPJ e município.");
        if (m_vendedor <= 0)
            m_resultado.falhas << QStringLiteral("Serviços: nenhum funcionário vendedor.");
        return m_resultado.falhas.isEmpty();
    }

    // A failed save or close leaves the order out of the result, so `ordens` may be shorter than
    // the number asked for. Once closed, the order is counted even if its NFS-e fails, with the
    // note's fields left at their defaults.
    void atende()
    {
        OrdemComNFSe ordem;
        const ClienteDaCasa& cliente = m_clientes[sorteiaServico(m_sorteio, 0, int(m_clientes.size()) - 1)];
        ordem.cliente = cliente.codigo;
        ordem.cpfCnpj = cliente.cpfCnpj;
        DocumentoOS os = novaOrdem(cliente, ordem.total);
        if (!passo(QStringLiteral("gravação da O.S."), [&] {
                m_caixa.responder(RespOK); // "gravado com sucesso"
                return GravarOS(os);
            }))
            return;
        // The key and the number are known only after GravarOS has filled them in.
        ordem.chaveOS = os.chave;
        ordem.numeroOS = os.numero;
        if (!passo(QStringLiteral("fechamento da O.S. ") + os.numero, [&] {
                m_caixa.responder(RespOK); // the closing's reminder
                return Fecha_OS(Identidade_OS(kTipoOS, os.numero, os.chave));
            }))
            return;
        emiteNFSe(os, ordem);
        m_resultado.total += ordem.total;
        m_resultado.iss += ordem.valorISS;
        m_resultado.ordens << ordem;
    }

private:
    // One to three services, paid in cash on the day.
    DocumentoOS novaOrdem(const ClienteDaCasa& cliente, Decimal& total)
    {
        DocumentoOS os;
        os.tipo = kTipoOS;
        os.data = m_dia;
        // 9 * 3600 is 32400 seconds, so the hour falls between 09:00 and 18:00.
        os.hora = QTime(9, 0).addSecs(sorteiaServico(m_sorteio, 0, 9 * 3600));
        os.filial = sessao().iCodigoFilial;
        os.vendedor = m_vendedor;
        os.cliente.codigo = cliente.codigo;
        os.cliente.nome = cliente.nome;
        os.cliente.cpfCnpj = cliente.cpfCnpj;
        const int linhas = sorteiaServico(m_sorteio, 1, 3);
        for (int i = 0; i < linhas; ++i) {
            const ServicoDaCasa& s = m_servicos[sorteiaServico(m_sorteio, 0, int(m_servicos.size()) - 1)];
            // The same service may be drawn for two lines. With one to three lines of one or two
            // units, an order has from 1 to 6 units.
            const ItemOS item { i + 1, QStringLiteral("S"), QString::number(s.codigo), s.descricao,
                Decimal(sorteiaServico(m_sorteio, 1, 2)), s.valor, 0 };
            total += item.valorTotal();
            os.itens << item;
        }
        // One instalment due the same day for the whole total, hence after the loop.
        os.planos << PlanoOS { 1, {}, m_dia, total, false };
        return os;
    }

    // The NFS-e of the order's services for its client: the order recovered on the NFS-e screen ("Recup. OS") and
    // sent.
    void emiteNFSe(const DocumentoOS& os, OrdemComNFSe& ordem)
    {
        nfse::TelaNFSeModelo tela;
        if (!passo(QStringLiteral("abertura da NFS-e da O.S. ") + os.numero,
                [&] { return abrirNFSe(tela) && tela.Carrega_OS(os.chave); }))
            return;
        nfse::EnvioTelaNFSe envio(tela, janelaNFSeSemTela());
        // Above the largest value billed so far the screen asks whether it was mistyped: the clerk keeps it.
        Carrega_Limites_Valor_Unitario();
        // Only a total strictly above the limit gets the extra answer; an equal one queues
        // nothing.
        if (ordem.total > limitesValorUnitario().rValorUnitarioAlertaNFSe)
            m_caixa.responder(RespSim);
        // Marks where the table ended before the send, 0 when empty. If the highest key was 41 and
        // the note is saved as 42, the query below finds 42; if nothing was saved it finds no row
        // and chaveNFSe stays 0.
        const int antes
            = Consulta_Valor_SQL(QStringLiteral("select coalesce(max(CHAVE_TABELA_T1C1), 0) from VEN_NFS_T1")).toInt();
        const bool autorizada
            = passo(QStringLiteral("NFS-e da O.S. ") + os.numero, [&] { return envio.Enviar(false); });
        // Read whatever the send returned, so a note that was saved but not authorised still
        // leaves its number and status in the result.
        QSqlQuery q
            = Executa_Select(QStringLiteral("select CHAVE_TABELA_T1C1, NR_RPS_T1C3, NR_NF_T1C5, STATUS_T1C44, "
                                            "ISS_VALOR_T1C12 from VEN_NFS_T1 where CHAVE_TABELA_T1C1 > ? order by "
                                            "CHAVE_TABELA_T1C1 desc"),
                { antes });
        if (q.next()) {
            ordem.chaveNFSe = q.value(0).toInt();
            ordem.rps = q.value(1).toInt();
            ordem.numeroNFSe = q.value(2).toInt();
            ordem.situacao = textoDoCampo(q, 3).trimmed();
            ordem.valorISS = decimalDoCampo(q, 4);
        }
        // Cross-checks the send's answer with the stored row. No row at all leaves the status
        // empty and is reported here too.
        if (autorizada && ordem.situacao != QLatin1String("A"))
            m_resultado.falhas << QStringLiteral("Serviços: a NFS-e da O.S. %1 foi dada como autorizada e ficou com "
                                                 "situação \"%2\".")
                                      .arg(os.numero, ordem.situacao);
    }

    template <typename Passo> bool passo(const QString& nome, Passo&& executar)
    {
        return executaPasso(
            m_caixa, m_resultado.falhas, QStringLiteral("Serviços: ") + nome, std::forward<Passo>(executar));
    }

    QDate m_dia;
    std::mt19937& m_sorteio;
    ResultadoServicos& m_resultado;
    QList<ServicoDaCasa> m_servicos;
    QList<ClienteDaCasa> m_clientes;
    int m_vendedor;
    MensagensRoteirizadas& m_caixa;
};

} // namespace

ResultadoServicos Executa_Servicos_Do_Dia(const QDate& dia, std::mt19937& sorteio, int quantas)
{
    // Declared before the workshop, which keeps a reference to it.
    ResultadoServicos resultado;
    Oficina oficina(dia, sorteio, resultado);
    if (!oficina.pronta())
        return resultado;
    for (int i = 0; i < quantas; ++i)
        oficina.atende();
    return resultado;
}

} // namespace pellurix::mes
