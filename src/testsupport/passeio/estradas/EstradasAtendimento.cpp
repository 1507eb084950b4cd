#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/tables/EscritaMesa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "testsupport/passeio/estradas/AtendimentoMesas.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <memory>

// The counter's papers and people: an order's roll printed from the order consultation, and the waiter of an open
// table changed on the tables screen.
namespace pellurix::passeio {

namespace {

// The counter's roll printer, a stand-in the step installs: it takes every roll sent to it, and counts them.
class RoloDoBalcao : public SaidaRelatorioTexto {
public:
    explicit RoloDoBalcao(int& saidas)
        : m_saidas(saidas)
    {
    }
    bool visualizar(RelatorioTexto&) override
    {
        ++m_saidas;
        return true;
    }
    bool imprimir(RelatorioTexto&) override
    {
        ++m_saidas;
        return true;
    }

private:
    int& m_saidas;
};

// The roll printer installed and the print action chosen for one step, the workstation's own put back after it.
class ImpressaoDoPasso {
public:
    ImpressaoDoPasso(const QString& acao, int& saidas)
        : m_acao(std::exchange(impressaoCorrente().sAcaoImpressao, acao))
    {
        definirSaidaRelatorioTexto(std::make_unique<RoloDoBalcao>(saidas));
    }
    ~ImpressaoDoPasso()
    {
        definirSaidaRelatorioTexto(nullptr);
        impressaoCorrente().sAcaoImpressao = m_acao;
    }
    ImpressaoDoPasso(const ImpressaoDoPasso&) = delete;
    ImpressaoDoPasso& operator=(const ImpressaoDoPasso&) = delete;

private:
    QString m_acao;
};

// "Imprimir" on an order of the consultation, its roll chosen in text mode: mostly printed, sometimes looked at on
// screen first (both mark it printed). Mostly an order never printed; in a share of the steps one printed already,
// whose re-print asks for the right to print it again.
Desfecho imprimirComanda(ContextoPasso& c)
{
    const QString pedidos = QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'PED' AND FILIAL = ? "
                                           "AND CANCELADO IS DISTINCT FROM 'S'");
    const int chave = c.escolherAlvo(QStringLiteral("venda"),
        pedidos + QStringLiteral(" AND IMPRESSO IS DISTINCT FROM 'S' ORDER BY CHAVE_TABELA"),
        pedidos + QStringLiteral(" ORDER BY CHAVE_TABELA"), { sessao().iCodigoFilial });
    if (!chave)
        return Desfecho::semAlvo(QStringLiteral("nenhum pedido a imprimir"));
    const QString numero
        = Consulta_Valor_SQL(QStringLiteral("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    const bool visualizar = c.moeda(25);
    int saidas = 0;
    const ImpressaoDoPasso impressao(visualizar ? QStringLiteral("VISUALIZAR") : QStringLiteral("IMPRIMIR"), saidas);
    c.encontro();
    Imprime_Comanda_ModoTexto(chave, 1);
    const bool marcado
        = Consulta_Valor_SQL(QStringLiteral("SELECT IMPRESSO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed()
        == QLatin1String("S");
    const QString oQue = QStringLiteral("comanda do pedido %1").arg(numero);
    if (saidas == 0)
        return Desfecho::recusado(oQue + QStringLiteral(" não impressa: ") + c.ultimaCaixa());
    if (!marcado)
        return Desfecho::falhou(oQue + QStringLiteral(" impressa sem o pedido marcado como impresso"));
    return Desfecho::feito(oQue + (visualizar ? QStringLiteral(" visualizada") : QStringLiteral(" impressa")));
}

// The waiter's look-up on the tables screen: another salesperson chosen for an open table of the day (or one sat at
// now), written on the table as the screen shows it.
Desfecho trocarGarcom(ContextoPasso& c)
{
    QString motivo;
    const auto mesa = mesaParaAtender(c, 15, motivo);
    if (!mesa)
        return Desfecho::semAlvo(motivo);
    const int atual = Consulta_Valor_SQL(
        QStringLiteral("SELECT CODIGO_VENDEDOR FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { mesa->chave })
                          .toInt();
    const int garcom = c.escolherChave(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE VENDEDOR = 'S' AND CODIGO "
                                                      "<> ? ORDER BY CODIGO"),
        { atual });
    if (!garcom)
        return Desfecho::semAlvo(QStringLiteral("nenhum outro vendedor para a mesa %1").arg(mesa->mesa));
    c.encontro();
    Troca_Garcon_Mesa(mesa->chave, garcom);
    const int gravado = Consulta_Valor_SQL(
        QStringLiteral("SELECT CODIGO_VENDEDOR FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { mesa->chave })
                            .toInt();
    const QString oQue = QStringLiteral("mesa %1 (pedido %2) do garçom %3 para o %4")
                             .arg(mesa->mesa, mesa->numero)
                             .arg(atual)
                             .arg(garcom);
    if (gravado != garcom)
        return Desfecho::recusado(oQue + QStringLiteral(": a mesa ficou com o garçom %1").arg(gravado));
    return Desfecho::feito(oQue);
}

} // namespace

QList<Estrada> estradasDoAtendimento()
{
    return { { QStringLiteral("venda.imprimir"), 1, imprimirComanda },
        { QStringLiteral("mesa.garcom"), 1, trocarGarcom } };
}

} // namespace pellurix::passeio
