/*
 * Decides whether a document's payment lines allow it to be concluded, and tells the user why when
 * they do not. VerificaPrazoMedioPed reduces the lines to an average number of days and hands it
 * to VerificaPrazoMedio, which compares it with the limit for the user's status.
 * VerificaPlanosPagamentoPed walks the lines and stops at the first refusal; one
 * DescontoDaConclusao lives for that walk and remembers the plans already passed, the user's
 * confirmation and the authoriser. The logged user and the last authoriser come from the session,
 * so the results depend on who is logged in.
 */
#include "sales/orders/fechamento/VerificaPlanos.h"

#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QSet>
#include <QStringList>
#include <optional>

namespace pellurix {

namespace {
const QString kTituloPrazo = QStringLiteral("PRAZO MÉDIO");

// A limit as configured (days), 0 when it is no number.
Decimal limiteConfigurado(const QString& texto)
{
    // The configuration may hold a decimal comma: "30,5" is read as 30.5.
    return Decimal::parse(QString(texto).replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal());
}

QDate dataDocumentoVerificaPlanos(const DocumentoPedido& d)
{
    if (d.dataPedido.isValid())
        return d.dataPedido;
    // The typed text is used only when the document has no valid date; if that cannot be read
    // either, the result is an invalid date, which the callers test for.
    return QDate::fromString(d.cliente.C_Data_Ped.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Returns false so that a check can show its message and refuse in one return statement.
bool recusa(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

const QString kDescontoMaior = QStringLiteral("DESC_MAIOR");

// The document's discount in per cent, to the cent as the screen shows it: the rate every plan it is paid by is
// measured at, whatever share of the total a line carries.
Decimal taxaDesconto(const FechamentoPedido& f)
{
    // Rounded before it meets a limit: 1.00 off 30.00 is 3.3333... % and is compared as 3.33, so a
    // limit of 3.33 covers it.
    return (TotDescPercent(f.C_TotalProd, f.C_DescPerc, f.C_DescVr) * Decimal(100))
        .arredondado(2, Arredondamento::MeioParaCima);
}

// Whether the user may give the rate on the plan by himself: within his limit for it (a principal user's is 100),
// or holding the right to give discounts above the permitted.
bool cobre(int usuario, int plano, const Decimal& taxa)
{
    return taxa <= Desconto_Maximo_Funcionario(usuario, plano)
        || !Le_Acesso_Usuario(QString::number(usuario), kDescontoMaior).isEmpty();
}

// The discount of one conclusion against the limits of whoever gives it: the logged user on each plan the document is
// paid by (no salesperson typed on the order, no number of lines lifts them). Above his limit, a user with the right
// to give more confirms it once; any other needs one authoriser who covers it on every plan that needs him.
class DescontoDaConclusao {
public:
    // The rate and the user are taken once, so a change to the discount fields or the login during
    // the walk does not reach this object.
    explicit DescontoDaConclusao(const FechamentoPedido& f)
        : m_taxa(taxaDesconto(f))
        , m_usuario(sessao().iCodigoUsuario)
    {
    }
    // True when the discount may stand on this plan. Only approvals are remembered, so a plan
    // repeated on several lines is settled once; a refusal is not stored, since the caller stops
    // at it.
    bool permitido(int plano)
    {
        if (m_planosConferidos.contains(plano))
            return true;
        if (!acimaDoLimite(plano) || liberado(plano)) {
            m_planosConferidos.insert(plano);
            return true;
        }
        return false;
    }
    int autorizador() const { return m_autorizador; }

private:
    bool acimaDoLimite(int plano) const
    {
        // A document without discount passes without looking up the user's limit.
        return m_taxa > Decimal() && m_taxa > Desconto_Maximo_Funcionario(m_usuario, plano);
    }
    // Finds someone to answer for a discount above the user's limit. The order matters: the user's
    // own right first, then the authoriser already found, and a new authorisation only when
    // neither serves.
    bool liberado(int plano)
    {
        if (Verifica_Acesso(kDescontoMaior, false)) {
            // An empty m_confirmado means not asked yet. A "no" is kept as well as a "yes", so the
            // question appears at most once per object.
            if (!m_confirmado)
                m_confirmado = ExibeMsg(QStringLiteral("O desconto excedeu o limite permitido para o plano. Deseja "
                                                       "continuar assim mesmo ?"),
                                   QStringLiteral("DESCONTO"), MsgPergunta)
                    == RespSim;
            return *m_confirmado;
        }
        // An authoriser accepted for an earlier plan is reused without asking again if he also
        // covers this one. The plan joins the list so that a later authoriser is tested against it
        // too.
        if (m_autorizador > 0 && cobre(m_autorizador, plano, m_taxa)) {
            m_planosAutorizados << plano;
            return true;
        }
        if (!Verifica_Acesso_Desconto(kDescontoMaior, true, plano, m_taxa))
            return false;
        // Read right after the authorisation succeeds, before another one can replace it in the
        // session.
        const int autorizador = sessao().iCodigoAutorizador;
        // The new authoriser replaces the earlier one, so he must cover the plans that one
        // answered for. If user 12 authorised plan 3 but does not cover plan 7, user 15, accepted
        // for plan 7, is also tested on plan 3; failing there refuses the conclusion.
        for (const int anterior : std::as_const(m_planosAutorizados)) {
            if (!cobre(autorizador, anterior, m_taxa))
                return recusa(QStringLiteral("O desconto de %1 % precisa ser autorizado por um único usuário em todos "
                                             "os planos de pagamento, e o usuário %2 não pode concedê-lo no plano %3.")
                                  .arg(m_taxa.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')))
                                  .arg(autorizador)
                                  .arg(anterior),
                    QStringLiteral("DESCONTO"));
        }
        m_autorizador = autorizador;
        m_planosAutorizados << plano;
        return true;
    }

    Decimal m_taxa;
    int m_usuario;
    int m_autorizador = 0;
    QList<int> m_planosAutorizados;
    QSet<int> m_planosConferidos;
    std::optional<bool> m_confirmado;
};
} // namespace

std::optional<QString> StatusUsuarioLogado()
{
    const QString codigo = QString::number(sessao().iCodigoUsuario);
    // The key itself is looked up first, to tell a user with no employee record (nothing) from one
    // whose status is blank (an empty string).
    if (MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO"))
            .trimmed()
            .isEmpty())
        return std::nullopt;
    return MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("STATUS_USUARIO"))
        .trimmed();
}

Decimal ValorMinimoPlano(int codigoPlano)
{
    // A decimal comma is turned into a point before parsing; text that still is no number counts
    // as 0, a minimum that no positive total falls below.
    return Decimal::parse(MostraCampo_Num(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
                              QString::number(codigoPlano), QStringLiteral("VALOR_MINIMO"))
                              .replace(QLatin1Char(','), QLatin1Char('.')))
        .value_or(Decimal())
        .arredondado(2, Arredondamento::MeioParaCima);
}

Decimal PrazoMedioDias(const QList<QDate>& vencimentos, const QDate& referencia)
{
    if (vencimentos.isEmpty())
        return {};
    qint64 dias = 0;
    for (const QDate& vencimento : vencimentos) {
        // An invalid date adds no days but still counts in the divisor: due dates at 30 and 60
        // days plus an invalid one average 30, not 45. Dates before the reference subtract days.
        if (vencimento.isValid() && referencia.isValid())
            dias += referencia.daysTo(vencimento);
    }
    return Decimal(static_cast<long long>(dias))
        .dividido(Decimal(int(vencimentos.size())), 4, Arredondamento::MeioParaCima);
}

Decimal PrazoMedio(const QList<PlanoPedido>& linhas, const QDate& dataDocumentoVerificaPlanos)
{
    QList<QDate> vencimentos;
    // A line without a plan goes in as an invalid date to keep its place in the divisor: one plan
    // at 30 days beside an empty line averages 15.
    for (const PlanoPedido& linha : linhas)
        vencimentos << (linha.CODIGO > 0 ? linha.VCTO : QDate());
    return PrazoMedioDias(vencimentos, dataDocumentoVerificaPlanos);
}

bool VerificaPrazoMedio(const Decimal& prazo, const TextosPrazoMedio& textos)
{
    const QString textoVendedor
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-Pzo_Med_Vendedor"), false).trimmed();
    const QString textoGerente
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-Pzo_Med_Gerente"), false).trimmed();
    const std::optional<QString> status = StatusUsuarioLogado();
    // Without an employee record there is no status to choose a limit by, so the term is refused
    // whatever its length.
    if (!status)
        return recusa(QStringLiteral("Funcionario/Operador ") + QString::number(sessao().iCodigoUsuario)
                + QStringLiteral(" não encontrado|prazo médio não autorizado !"),
            kTituloPrazo);
    if (*status != QLatin1String("P")) {
        if (prazo <= limiteConfigurado(textoVendedor))
            return true;
        // Only this branch can be lifted by a password; the principal user's limit below has no
        // such way out.
        if (Solicita_Autorizacao(textos.rotuloSenha, QString(), textos.vendedor.arg(textoVendedor), true))
            return true;
        return recusa(QStringLiteral("Impossível fechar a venda agora. ||O nome ou a senha digitada não são do "
                                     "usuário principal do sistema."),
            textos.tituloExcedido);
    }
    if (prazo <= limiteConfigurado(textoGerente))
        return true;
    return recusa(textos.gerente.arg(textoGerente), textos.tituloExcedido);
}

bool VerificaPrazoMedioPed(const DocumentoPedido& d)
{
    // Returns before the user is looked up, so a document without lines passes even for a user
    // with no employee record.
    if (d.TabPlanos.isEmpty())
        return true;
    static const TextosPrazoMedio textos { kTituloPrazo,
        QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio configurado / permitido no "
                       "sistema ao vendedor é de %1 dias.||Chame alguém portador de senha de usuario PRINCIPAL para "
                       "autorizar este prazo."),
        QStringLiteral("Senha do usuário principal"),
        QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo sistema ao "
                       "gerente |de sistema é de %1 dias.||Impossível fechar a venda agora.") };
    return VerificaPrazoMedio(PrazoMedio(d.TabPlanos, dataDocumentoVerificaPlanos(d)), textos);
}

bool VerificaPlanosPagamentoPed(DocumentoPedido& d)
{
    static const QStringList semVencimento { QStringLiteral("DINHEIRO"), QStringLiteral("CARTAO CRE"),
        QStringLiteral("CARTAO DEB"), QStringLiteral("CHQ C/CONS.") };
    const QDate emissao = dataDocumentoVerificaPlanos(d);
    const std::optional<QString> status = StatusUsuarioLogado();
    FechamentoPedido& f = d.fechamento;
    f.descontoDadoPor = sessao().iCodigoUsuario;
    // Cleared before the walk, so a refusal does not leave the authoriser of an earlier attempt on
    // the document.
    f.descontoAutorizadoPor = 0;
    DescontoDaConclusao desconto(f);
    for (const PlanoPedido& linha : d.TabPlanos) {
        if (linha.CODIGO <= 0)
            continue;
        // The due date is compared only when both dates are valid; a due date equal to the
        // document date passes.
        if (!semVencimento.contains(naturezaDoPlano(linha.CODIGO)) && linha.VCTO.isValid() && emissao.isValid()
            && linha.VCTO < emissao)
            return recusa(QStringLiteral("A data de vencimento do plano não pode ser anterior a data de emissão do "
                                         "documento. Plano com vencimento incorreto .: ")
                    + linha.NOME + QLatin1Char('.'),
                QStringLiteral("PLANO DE PAGAMENTO"));
        if (!desconto.permitido(linha.CODIGO))
            return false;
        // Only the minimum value depends on the employee record; the due date and the discount
        // were tested above.
        if (!status)
            continue;
        if (f.C_TotalLiq < ValorMinimoPlano(linha.CODIGO))
            return recusa(QStringLiteral("O valor líquido da venda é menor que o valor mínimo permitido para um dos "
                                         "planos de pagamento."),
                QStringLiteral("LIMITE"));
    }
    // Written once all the lines have passed; it stays 0 when no authoriser was needed.
    f.descontoAutorizadoPor = desconto.autorizador();
    return true;
}

bool FxVerificaPlanoVista(const DocumentoPedido& d)
{
    static const QStringList aPrazo { QStringLiteral("ACUMULATIVO"), QStringLiteral("BOLETO"),
        QStringLiteral("PROMISSORIA"), QStringLiteral("CARNE"), QStringLiteral("CHEQ PRE") };
    for (const PlanoPedido& linha : d.TabPlanos) {
        // One such line is enough to make the whole document a credit sale.
        if (aPrazo.contains(naturezaDoPlano(linha.CODIGO)))
            return false;
    }
    return true;
}

} // namespace pellurix
