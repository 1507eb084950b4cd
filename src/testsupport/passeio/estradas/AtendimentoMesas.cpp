#include "testsupport/passeio/estradas/AtendimentoMesas.h"

#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "sales/tables/Mesas.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/mes/mesas/EstradaMesas.h"
#include "testsupport/passeio/MensagensPasseio.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

const QString kMesasDaFilial = QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE FILIAL = ? AND MESA IS NOT "
                                              "NULL AND MESA <> '' AND TIPO_DOC = 'PED'");

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The register of the logged user when registers are per operator; the shop's otherwise.
QString operadorDoCaixa()
{
    return RegrasCaixa::ler().porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
}

// Register days of the branch still open from before `dia`, as the register screen lists them.
QList<DiaDeCaixa> abertosAntes(const QDate& dia, const QString& operador)
{
    QList<DiaDeCaixa> dias;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR FROM AB_CAIX WHERE FILIAL = "
                                        "? AND SITUACAO = 'A' AND DATA < ? ORDER BY DATA, TURNO"),
            { sessao().iCodigoFilial, dia });
    while (q.next()) {
        DiaDeCaixa d { q.value(0).toDate(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).isNull() ? QString() : q.value(3).toString().trimmed() };
        if (operador.isEmpty() || d.operador == operador)
            dias << d;
    }
    return dias;
}

// The register a sale is booked in: the operator's own when registers are per operator, else the shop floor's.
QString departamentoDoCaixa()
{
    return RegrasCaixa::ler().porOperador ? QString() : QStringLiteral("LOJA");
}

bool caixaDaVendaAberto(const QDate& dia)
{
    return Dia_Caixa_Aberto_Do_Turno(dia, {}, operadorDoCaixa(), departamentoDoCaixa()).has_value();
}

// "Novo" and "Salvar" on the register screen for the step's day, the shop floor's department chosen.
bool abrirCaixaDoDia(const QDate& dia)
{
    const std::optional<PropostaCaixa> proposta = Propoe_Novo_Caixa();
    if (!proposta)
        return false;
    const QString departamento = departamentoDoCaixa().isEmpty() ? proposta->departamento : departamentoDoCaixa();
    const QString turno
        = Proximo_Turno_Caixa(dia, departamento).value_or(proposta->turno.value_or(QStringLiteral("01")));
    const QString senha = RegrasCaixa::ler().porOperador ? senhaDoOperador(sessao().iCodigoUsuario) : QString();
    const OperadorAbertura operador = Valida_Abertura_Caixa(dia, senha);
    return operador.codigo && Abre_Caixa(turno, departamento, dataNaTela(dia), *operador.codigo);
}

// The register left open overnight closed as the cashier closes it: a drawer short of money ("Falta de caixa") gets
// the supply that covers it first.
void fecharCaixaAnterior(ContextoPasso& c, const DiaDeCaixa& dia)
{
    if (const Decimal saldo = Saldo_Dia_Caixa(dia); saldo.negativo()) {
        LancamentoCaixa suprimento;
        suprimento.conta = QString::number(contas_caixa::Suprimento);
        suprimento.filial = QString::number(sessao().iCodigoFilial);
        suprimento.historico = QStringLiteral("COBERTURA DE FALTA");
        suprimento.valor = (-saldo).toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
        if (!Grava_Lancamento_Caixa(dia, suprimento).chave)
            return;
    }
    c.mensagens().responder(RespSim); // "Deseja realmente fechar o caixa atual?"
    Fecha_Caixa(dia);
}

} // namespace

std::optional<MesaAbertaAgora> mesaAbertaDoPasseio(ContextoPasso& c, DiaDaMesa dia)
{
    const QString abertas = kMesasDaFilial
        + QStringLiteral(" AND CANCELADO = 'N' AND DATA_QUITACAO IS NULL AND DATA_EMISSAO %1 ? ORDER BY 1")
              .arg(dia == DiaDaMesa::DeHoje ? QStringLiteral("=") : QStringLiteral("<"));
    const int chave = c.escolherAlvo(QStringLiteral("mesa"), abertas,
        kMesasDaFilial + QStringLiteral(" AND DATA_EMISSAO <= ? ORDER BY 1"), { sessao().iCodigoFilial, c.data() });
    const std::optional<MesaAberta> mesa = chave ? Le_Mesa(chave) : std::nullopt;
    if (!mesa)
        return std::nullopt;
    return MesaAbertaAgora { mesa->chave, mesa->numero, mesa->mesa };
}

std::optional<MesaAbertaAgora> novaMesa(QString& motivo)
{
    const QString garcon = mes::Garcon_Da_Casa();
    if (garcon.isEmpty()) {
        motivo = QStringLiteral("nenhum garçom");
        return std::nullopt;
    }
    const int filial = sessao().iCodigoFilial;
    const auto aberta = Abre_Mesa({ mes::Mesa_Livre(filial), garcon }, filial);
    if (!aberta)
        motivo = QStringLiteral("mesa não aberta");
    return aberta;
}

std::optional<MesaAbertaAgora> mesaParaAtender(ContextoPasso& c, int porCentoNova, QString& motivo)
{
    std::optional<MesaAbertaAgora> mesa;
    // A meeting's guest turns to its host's table.
    if (c.alvoDoAnfitriao().tipo == QLatin1String("mesa") || !c.moeda(porCentoNova))
        mesa = mesaAbertaDoPasseio(c, DiaDaMesa::DeHoje);
    if (!mesa) {
        mesa = novaMesa(motivo);
        if (mesa)
            c.marcarAlvo(QStringLiteral("mesa"), mesa->chave);
    }
    // A table just sat at is served before anything else is done with it.
    if (mesa && Itens_Mesa(mesa->chave).isEmpty())
        servirMesa(c, mesa->chave, c.sortear(1, 3));
    return mesa;
}

void servirMesa(ContextoPasso& c, int chave, int linhas)
{
    QList<mes::ProdutoMesa> produtos = mes::Produtos_Serviveis(sessao().iCodigoFilial);
    mes::Serve_Mesa(chave, produtos, c.sorteio(), linhas);
}

bool caixaDoDiaAberto(ContextoPasso& c, int porCento)
{
    if (caixaDaVendaAberto(c.data()))
        return true;
    if (!c.moeda(porCento))
        return false;
    // The register left open overnight is closed before the day's is opened (the closing may refuse: the day's
    // opening then says whether the shop can go on).
    for (const DiaDeCaixa& anterior : abertosAntes(c.data(), operadorDoCaixa()))
        fecharCaixaAnterior(c, anterior);
    return abrirCaixaDoDia(c.data()) && caixaDaVendaAberto(c.data());
}

} // namespace pellurix::passeio
