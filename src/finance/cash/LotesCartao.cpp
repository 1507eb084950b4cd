/*
 * Keeps the card administrators and the card batches sold through them. An administrator's fee and
 * transfer days give each instalment its net value and deposit date; the instalments become rows
 * of LOTE_CART, which are later settled, reopened, changed or deleted. A row is open ('A' or no
 * situation) or settled ('Q'). Actions on an existing row read it first to give a clear message,
 * then repeat the expected situation in the WHERE of the write, so that a change made elsewhere in
 * between is noticed. Those actions also hold the register day they belong to inside the same unit
 * of work.
 */
#include "finance/cash/LotesCartao.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

using cadastro::campo;

const QString kTabela = QStringLiteral("LOTE_CART");

// A row settled, reopened or deleted elsewhere since it was read.
class LoteJaMudou : public Erro {
public:
    LoteJaMudou()
        : Erro(QStringLiteral("A situação do lote foi mudada em outra estação."))
    {
    }
};

// Returns false so that a check can show its message and leave in one statement. In
// Grava_Lote_Cartao, which returns a number, that false becomes 0, the answer for nothing saved.
bool recusaLotesCartao(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// The statement must carry the expected situation in its WHERE. A count of 0 then means that the
// row is gone or has moved on, and the exception leaves the unit's work before its remaining steps
// run.
void exigeSituacao(const QString& sql, const QVariantList& valores, TDescTransacao& t)
{
    if (Altera_Se_Na_Situacao(sql, valores, t) != 1)
        throw LoteJaMudou();
}

// A blank or non-numeric text gives 0, which puts the deposit on the sale date itself.
int diasDe(const AdministradoraCartao& a)
{
    return a.dias.trimmed().toInt();
}

// The result has at most 12 characters: row 1234 with k = 2 gives "1234_PARC2", but row 1234567
// with k = 12 is cut to "1234567_PARC" and loses its number. The instalment number is therefore
// not to be read back from the label; the PARCELA column holds it.
QString rotuloParcela(qint64 ordem, int k)
{
    return (QString::number(ordem).left(12) + QStringLiteral("_PARC") + QString::number(k)).left(12);
}

// A label as "Gerar Parcelas" wrote it (cut to 12 or not), not one the user typed over it.
bool rotuloGerado(const ParcelaLote& p)
{
    // The final digits are optional because the cut to 12 can remove them, as in "1234567_PARC".
    // The expression is static so that it is built once and not for each instalment.
    static const QRegularExpression gerado(QStringLiteral("^\\d+_PARC\\d*$"));
    return p.parcela > 0 && gerado.match(p.numeroLote).hasMatch();
}

} // namespace

// Drops whatever is not a digit, the sign included: "30 dias" gives "30" and "-5" gives "5". Text
// without digits gives "0", so a caller can convert the answer without testing for empty.
QString Somente_Digitos_Dias(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos += c;
    }
    return digitos.isEmpty() ? QStringLiteral("0") : digitos;
}

// Describes the administrators' form as data: table, key generator, fields, rights prefix and
// messages. Besides the data it carries one piece of behaviour, the validation function, which
// answers the first failing field together with the control it concerns.
DefinicaoCadastro Cadastro_Administradoras_Cartao()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Ad_Cartoes");
    d.formulario = QStringLiteral("F_Ad_Cartoes");
    d.titulo = QStringLiteral("Administradora de Cartões (F_Ad_Cartoes)");
    d.tabela = QStringLiteral("AD_CART");
    d.colunaChave = QStringLiteral("CODIGO");
    d.regraChave = RegraChave::Gerador;
    d.gerador = QStringLiteral("GEN_AD_CART_CODIGO");
    d.chave = campo("CODIGO", "C_Codigo", "Código", TipoCampo::Inteiro, 5);
    CampoCadastro taxa = campo("TAXA_ADM", "C_Taxa", "Taxa de Administração", TipoCampo::Decimal, 18);
    taxa.sufixo = QStringLiteral("%");
    CampoCadastro dias
        = campo("DIAS_PARA_REPASSE", "C_Dias", "Nr de dias para Repasse (Depósito)", TipoCampo::Inteiro, 9);
    dias.sufixo = QStringLiteral("Dias");
    d.campos = { campo("NOME", "C_Nome", "Nome", TipoCampo::Maiusculo, 30),
        campo("ABREVIATURA", "C_Abreviatura", "Nome abreviado Administradora", TipoCampo::Maiusculo, 10), taxa, dias };
    d.colunaNome = QStringLiteral("NOME");
    d.prefixoDireitos = QStringLiteral("ADM");
    d.consulta = QStringLiteral("TF_Cons_Ad_Cart");
    d.prefixoConsulta = QStringLiteral("TabAd_CartCons");
    d.entidadeAuditoria = QStringLiteral("ADMINISTRADORA CARTÕES");
    // These texts are matched by position, and the first two are left empty; inserting or dropping
    // one shifts all that follow.
    d.textos = { {}, {}, QStringLiteral("O nome da administradora deve ser |preenchido. Digite um nome."),
        QStringLiteral("ERRO NOME ADMINISTRADORA"), QStringLiteral("ERRO AO GRAVAR ADM. DE CARTÕES"),
        QStringLiteral("Deseja realmente excluir a administradora de cartões de crédito "),
        QStringLiteral("EXCLUIR ADM CARTÕES"), QStringLiteral("ERRO AO EXCLUIR ADM CARTÕES") };
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        // A fee that cannot be read as a number counts as zero and is refused with the same
        // message as a blank one. Negative fees are refused too.
        const Decimal taxa = lerNumero(Limpa_Valor_Monetario(r.value(QStringLiteral("TAXA_ADM")))).value_or(Decimal());
        if (taxa <= Decimal())
            return Aviso { QStringLiteral("O campo TAXA deve ser preenchido. "), QStringLiteral("ERRO TAXA"), MsgErro,
                QStringLiteral("C_Taxa") };
        // A blank field, a text without digits and a plain 0 all end as 0 here. So does a number
        // too long for 64 bits, since the failed conversion also gives 0.
        if (Somente_Digitos_Dias(r.value(QStringLiteral("DIAS_PARA_REPASSE"))).toLongLong() == 0)
            return Aviso { QStringLiteral("O campo [Dias para o repasse] |deve ser preenchido."),
                QStringLiteral("ERRO DIAS PARA REPASSE"), MsgErro, QStringLiteral("C_Dias") };
        if (r.value(QStringLiteral("ABREVIATURA")).trimmed().isEmpty())
            return Aviso { QStringLiteral(
                               "O campo [Nome abreviado Administradora] deve ser |preenchido para efeitos de "
                               "relatórios. |Crie uma abreviação de 10 caracteres, exemplos: |\"VISA "
                               "PARC\"(VISA PARCELADO), |\"CREDCA ROT\"(CREDICARD ROTATIVO). "),
                QStringLiteral("ERRO [NOME ABREVIADO ADMINISTRADORA]"), MsgErro, QStringLiteral("C_Abreviatura") };
        return std::nullopt;
    };
    return d;
}

// Answers nothing for an unknown code. The transfer days stay as text, so that
// Valida_Administradora_Lote can tell a blank from a number.
std::optional<AdministradoraCartao> Le_Administradora_Cartao(int codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME, TAXA_ADM, DIAS_PARA_REPASSE FROM AD_CART WHERE CODIGO = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    return AdministradoraCartao { codigo, textoDoCampo(q, 0), decimalDoCampo(q, 1), textoDoCampo(q, 2) };
}

// An unknown administrator gets the same message as one without a fee, and a code that is not a
// number is looked up as 0. For the days only a blank is refused.
std::optional<Aviso> Valida_Administradora_Lote(const QString& codigo)
{
    const std::optional<AdministradoraCartao> a = Le_Administradora_Cartao(codigo.trimmed().toInt());
    if (!a || a->taxa <= Decimal())
        return Aviso { QStringLiteral("Não encontrado o campo [Taxa] no cadastro |da Administradora ")
                + codigo.trimmed() + QStringLiteral(". |Isto impedirá que você continue o lançamento."),
            QStringLiteral("ERRO TAXA"), MsgErro, QStringLiteral("C_Cod") };
    if (a->dias.trimmed().isEmpty())
        return Aviso { QStringLiteral(
                           "Não encontrado o campo [Nr de dias para Repasse] no cadastro |da Administradora ")
                + codigo.trimmed() + QStringLiteral(". |Isto impedirá que você continue o lançamento"),
            QStringLiteral("ERRO [Nr de dias para Repasse]"), MsgErro, QStringLiteral("C_Cod") };
    return std::nullopt;
}

// Rounds once, at the end, with the fee kept at 10 decimals until then. For 10.00 at 1.25% the fee
// is 0.125 and the net 9.875, which rounds to 9.88; rounding the fee first to 0.13 would give
// 9.87.
Decimal Calcula_VrLiquido(const Decimal& taxa, const Decimal& valor)
{
    return (valor - (valor * taxa).dividido(Decimal(100), 10, Arredondamento::MeioParaCima))
        .arredondado(2, Arredondamento::MeioParaCima);
}

// A step of 0 reads the generator without advancing it, so the number is a forecast and reserves
// nothing: two workstations can see the same one. The real keys are drawn in Grava_Lote_Cartao.
qint64 Proximo_Numero_Lote()
{
    // The rows take their ORDEM from this generator: its next value is the number they are expected to take.
    return Consulta_Valor_SQL(QStringLiteral("SELECT GEN_ID(GEN_LOTE_CART_ORDEM, 0) FROM RDB$DATABASE")).toLongLong()
        + 1;
}

// Each instalment carries the full value passed in, not a share of it, and the same net value;
// label and deposit date differ. With the generator at 500, 30 days and n = 3 the labels are
// 501_PARC1, 502_PARC2 and 503_PARC3, deposited 30, 60 and 90 days after the sale. An n below 1
// gives an empty list, which Grava_Lote_Cartao refuses for a new batch.
QList<ParcelaLote> Gera_Parcelas_Lote(const AdministradoraCartao& a, int n, const Decimal& valor, const QDate& venda)
{
    // Labelled by the ORDEM the rows are expected to take.
    const qint64 base = Proximo_Numero_Lote() - 1;
    const Decimal liquido = Calcula_VrLiquido(a.taxa, valor);
    QList<ParcelaLote> parcelas;
    for (int k = 1; k <= n; ++k)
        parcelas << ParcelaLote { rotuloParcela(base + k, k), valor, venda.addDays(qint64(k) * diasDe(a)), liquido, k };
    return parcelas;
}

// The outer join keeps a batch readable when its administrator no longer exists; the name is then
// empty. The gross value comes back as formatted text, as the screen shows it, while fee and net
// value stay decimal.
std::optional<LoteCartao> Le_Lote_Cartao(qint64 ordem)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT L.CODIGO_ADM, L.NUMERO_LOTE, L.DATA_VENDA, L.VALOR_LOTE, L.NOME_CLIENTE, L.NR_CARTAO, "
                       "L.DATA_DEPOSITO, L.TAXA, L.VALOR_LIQUIDO, L.SITUACAO_LOTE, L.DATA_BAIXA, A.NOME, L.PARCELA "
                       "FROM LOTE_CART L "
                       "LEFT OUTER JOIN AD_CART A ON A.CODIGO = L.CODIGO_ADM WHERE L.ORDEM = ?"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    LoteCartao l;
    l.ordem = ordem;
    l.administradora = textoDoCampo(q, 0);
    l.numeroLote = textoDoCampo(q, 1);
    l.venda = q.value(2).toDate();
    l.valor = formatarComMascara(decimalDoCampo(q, 3), QStringLiteral(",0.00"));
    l.cliente = textoDoCampo(q, 4);
    l.cartao = textoDoCampo(q, 5);
    l.deposito = q.value(6).toDate();
    l.taxa = decimalDoCampo(q, 7);
    l.liquido = decimalDoCampo(q, 8);
    // A row without a situation counts as open. That is why the checks below test for "Q" and the
    // writes on open rows use COALESCE with 'A'.
    l.situacao = textoDoCampo(q, 9).trimmed();
    l.baixa = q.value(10).toDate();
    l.nomeAdministradora = textoDoCampo(q, 11);
    // A row without an instalment number reads as 0, and the recalculation of the deposit treats
    // that as the first instalment.
    l.parcela = q.value(12).toInt();
    return l;
}

// Picks the keys by sale date, both ends included, and reads each batch through Le_Lote_Cartao, so
// both ways of reading fill the same fields. This costs one more query per batch, and a row
// deleted in between is left out.
QList<LoteCartao> Consulta_Lotes_Cartao(const QDate& de, const QDate& ate)
{
    QList<LoteCartao> lotes;
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT ORDEM FROM LOTE_CART WHERE ORDEM IS NOT NULL AND DATA_VENDA BETWEEN ? AND ? ORDER BY ORDEM"),
        { de, ate });
    while (q.next()) {
        if (const auto l = Le_Lote_Cartao(q.value(0).toLongLong()))
            lotes << *l;
    }
    return lotes;
}

// Saves new instalments when ordem is 0 and changes one stored row when it is positive; a change
// ignores the list passed in and builds its single instalment from the fields. All checks end
// before the unit of work starts. Returns the row's own key after a change, the key of the last
// instalment after an insertion, and 0 when refused or failed.
qint64 Grava_Lote_Cartao(const LoteCartao& c, const QList<ParcelaLote>& parcelasDadas)
{
    const QString tituloAdm = QStringLiteral("ERRO ADMINISTRADORA");
    if (c.ordem == 0 && parcelasDadas.isEmpty())
        return recusaLotesCartao(
            QStringLiteral("Antes de gravar, você deve clicar em gerar parcelas"), QStringLiteral("ERRO GRAVAR"));
    if (c.administradora.trimmed().isEmpty())
        return recusaLotesCartao(QStringLiteral("O código da administradora deve ser preenchido."), tituloAdm);
    const std::optional<AdministradoraCartao> adm = Le_Administradora_Cartao(c.administradora.trimmed().toInt());
    if (!adm)
        return recusaLotesCartao(QStringLiteral("O código da administradora é inválido ou não está cadastrado. Informe um código "
                                     "correto."),
            tituloAdm);
    if (!c.venda.isValid())
        return recusaLotesCartao(QStringLiteral("A Data de Venda deve ser preenchido."), QStringLiteral("ERRO DATA VENDA"));
    if (adm->taxa <= Decimal())
        return recusaLotesCartao(
            QStringLiteral("Taxa de Administração deve ser preenchido."), QStringLiteral("ERRO TAXA ADMINISTRAÇÃO"));
    QList<ParcelaLote> parcelas = parcelasDadas;
    // A change is made under the register check of the stored sale date (the screen's, when the edit began):
    // that day is held by the writing unit.
    std::optional<LancamentoNoCaixa> caixa;
    if (c.ordem > 0) {
        // A change: the row on display, fee and net value from the administrator as it stands. Its deposit was
        // set for its own instalment: it moves only with the sale date or the administrator, by its own k.
        const Decimal valor = lerNumero(Limpa_Valor_Monetario(c.valor)).value_or(Decimal());
        const std::optional<LoteCartao> guardado = Le_Lote_Cartao(c.ordem);
        // When the row has disappeared there is no sale date to hold. The code still goes on, and
        // the UPDATE, finding no row, raises LoteJaMudou.
        if (guardado)
            caixa.emplace(guardado->venda);
        // Administrators are compared as numbers, so "07" and "7" are the same one. A stored row
        // without a valid deposit date does not count as the same base, which makes the date be
        // computed anew.
        const bool mesmaBase = guardado && guardado->venda == c.venda
            && guardado->administradora.trimmed().toInt() == adm->codigo && guardado->deposito.isValid();
        // For instalment 3 of an administrator with 30 days, a new sale date puts the deposit 90
        // days after it. Without the stored number the row would fall back to 30 days, as if it
        // were the first instalment.
        const QDate deposito = mesmaBase
            ? guardado->deposito
            : c.venda.addDays(qint64(guardado ? std::max(1, guardado->parcela) : 1) * diasDe(*adm));
        parcelas = { ParcelaLote {
            c.numeroLote.trimmed().toUpper().left(12), valor, deposito, Calcula_VrLiquido(adm->taxa, valor) } };
    }
    // All instalments are checked before the first is written, and the message names the label at
    // fault. A net value equal to the gross one passes; a larger one does not.
    for (const ParcelaLote& p : parcelas) {
        const QString lote = QStringLiteral("(LOTE: ") + p.numeroLote + QLatin1Char(')');
        if (!p.deposito.isValid())
            return recusaLotesCartao(QStringLiteral("A Data de depósito deve ser preenchido. ") + lote,
                QStringLiteral("ERRO DATA DEPÓSITO"));
        if (p.liquido <= Decimal())
            return recusaLotesCartao(
                QStringLiteral("Valor líquido deve ser preenchido.") + lote, QStringLiteral("ERRO VALOR LÍQUIDO"));
        if (p.valor.isZero())
            return recusaLotesCartao(QStringLiteral("O Valor do Lote ou da Venda deve ser preenchido.") + lote,
                QStringLiteral("ERRO VALOR LOTE"));
        if (p.valor < p.liquido)
            return recusaLotesCartao(QStringLiteral("O Valor Líquido não pode ser mairo que o valor do Lote/Parcela.") + lote,
                QStringLiteral("ERRO VALOR LÍQUIDO"));
    }
    const QString cliente = c.cliente.trimmed().toUpper().left(40);
    const QString cartao = c.cartao.trimmed().toUpper().left(20);
    // Starts with the row's own key, which is the answer for a change; the insertions below
    // replace it with each key they use.
    qint64 ultima = c.ordem;
    const bool gravou = Executa_Unidade_De_Trabalho(QStringLiteral("ERRO GRAVAR LOTE CART."), [&](TDescTransacao& t) {
        // Comes before the UPDATE, so that the row is changed with its register day already held.
        // caixa is filled only for a change, so new batches skip this step.
        if (caixa)
            caixa->tomar(t);
        if (c.ordem > 0) {
            const ParcelaLote& p = parcelas.first();
            // PARCELA is not among the columns set, so the row keeps its instalment number for the
            // next recalculation. TAXA takes the administrator's current fee, in step with the net
            // value written beside it.
            exigeSituacao(
                QStringLiteral("UPDATE LOTE_CART SET CODIGO_ADM = ?, DATA_VENDA = ?, NUMERO_LOTE = ?, VALOR_LOTE "
                               "= ?, NR_CARTAO = ?, NOME_CLIENTE = ?, DATA_DEPOSITO = ?, TAXA = ?, VALOR_LIQUIDO "
                               "= ? WHERE ORDEM = ? AND COALESCE(SITUACAO_LOTE, 'A') = 'A'"),
                { adm->codigo, c.venda, p.numeroLote, QVariant::fromValue(p.valor), cartao, cliente, p.deposito,
                    QVariant::fromValue(adm->taxa), QVariant::fromValue(p.liquido), c.ordem },
                t);
            Auditoria_Sistema(QStringLiteral("A"),
                QStringLiteral("ALTEROU LOTE DE CARTÃO / ") + p.numeroLote + QStringLiteral(" - VALOR : ") + c.valor,
                t);
            // Leaves the lambda and not the function: the unit of work still finishes normally,
            // and the insertions below are skipped.
            return;
        }
        InsercaoLogada insercao(kTabela,
            { QStringLiteral("ORDEM"), QStringLiteral("CODIGO_ADM"), QStringLiteral("DATA_VENDA"),
                QStringLiteral("NUMERO_LOTE"), QStringLiteral("VALOR_LOTE"), QStringLiteral("FILIAL"),
                QStringLiteral("SITUACAO_LOTE"), QStringLiteral("NR_CARTAO"), QStringLiteral("NOME_CLIENTE"),
                QStringLiteral("DATA_DEPOSITO"), QStringLiteral("TAXA"), QStringLiteral("VALOR_LIQUIDO"),
                QStringLiteral("PARCELA") },
            t);
        // The keys first: another workstation may have drawn the ones the labels expected.
        QList<qint64> chaves;
        // Takes one key per instalment before the first row goes in; the loop after it pairs key
        // and instalment by index.
        for (qsizetype i = 0; i < parcelas.size(); ++i)
            chaves << Proxima_Chave_Generator(QStringLiteral("GEN_LOTE_CART_ORDEM"), kTabela, QStringLiteral("ORDEM"));
        for (qsizetype i = 0; i < parcelas.size(); ++i) {
            const ParcelaLote& p = parcelas[i];
            ultima = chaves[i];
            // A generated label is rebuilt on the key really drawn: if 501_PARC1 was forecast and
            // key 504 came, the row is saved as 504_PARC1. A label the user typed is kept, cut to
            // 12 characters.
            const QString lote = rotuloGerado(p) ? rotuloParcela(ultima, p.parcela) : p.numeroLote.left(12);
            // Values follow the column order given to insercao above. An instalment without a
            // number is stored as a typed NULL and not as 0.
            insercao.inserir({ ultima, adm->codigo, c.venda, lote, QVariant::fromValue(p.valor), sessao().iCodigoFilial,
                QStringLiteral("A"), cartao, cliente, p.deposito, QVariant::fromValue(adm->taxa),
                QVariant::fromValue(p.liquido),
                p.parcela > 0 ? QVariant(p.parcela) : QVariant(QMetaType(QMetaType::Int)) });
            Auditoria_Sistema(QStringLiteral("I"),
                QStringLiteral("INCLUIU LOTE DE CARTÃO / ") + lote + QStringLiteral(" - VALOR : ")
                    + textoValor(p.valor),
                t);
        }
    });
    return gravou ? ultima : 0;
}

// The register day that counts is that of the sale, and it must be open. An unknown key answers
// false without a message.
bool Exclui_Lote_Cartao(qint64 ordem)
{
    const std::optional<LoteCartao> l = Le_Lote_Cartao(ordem);
    if (!l)
        return false;
    if (l->situacao == QLatin1String("Q"))
        return recusaLotesCartao(QStringLiteral("Lote baixado não pode ser alterado."), QStringLiteral("ERRO LOTE BAIXADO"));
    if (!Verifica_Caixa_Aberto(l->venda.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return false;
    // Built for the day just checked, before the user is asked; the day itself is taken by tomar
    // inside the unit, once he has confirmed.
    const LancamentoNoCaixa caixa(l->venda);
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir lote de cartão |") + l->nomeAdministradora + QLatin1Char('?'),
            QStringLiteral("EXCLUIR LOTE CART."), MsgPergunta)
        != RespSim)
        return false;
    return Executa_Unidade_De_Trabalho(QStringLiteral("ERRO EXCLUIR LOTE CART."), [&](TDescTransacao& t) {
        caixa.tomar(t);
        // Audit entry and DELETE share the transaction t, so the entry does not stand on its own
        // if the row turns out to have been settled meanwhile and the exception stops the
        // deletion.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU LOTE DE CARTÃO / ") + l->numeroLote + QStringLiteral(" - VALOR : ") + l->valor, t);
        exigeSituacao(QStringLiteral("DELETE FROM LOTE_CART WHERE ORDEM = ? AND COALESCE(SITUACAO_LOTE, 'A') = 'A'"),
            { ordem }, t);
    });
}

// Settles an open batch on the date typed by the user. The register day involved is that of the
// settlement, not that of the sale.
bool Baixa_Lote_Cartao(qint64 ordem, const QString& data)
{
    const QString titulo = QStringLiteral("BAIXA DE LOTE");
    const std::optional<LoteCartao> l = Le_Lote_Cartao(ordem);
    if (!l)
        return false;
    if (l->situacao == QLatin1String("Q"))
        return recusaLotesCartao(
            QStringLiteral("A lote já foi baixado. Impossível baixa novamente."), QStringLiteral("ERRO BAIXA DE LOTE"));
    if (!Verifica_Caixa_Aberto(data, {}, true, {}))
        return false;
    // Text that does not match dd/MM/yyyy, or a day that does not exist such as 31/02, gives an
    // invalid date and is refused before anything is written.
    const QDate baixa = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!baixa.isValid())
        return recusaLotesCartao(QStringLiteral("Informe a data correta."), QStringLiteral("ERRO BAIXA DE LOTE"));
    const LancamentoNoCaixa caixa(baixa);
    if (ExibeMsg(QStringLiteral("Confirma a baixa do Lote?"), titulo, MsgPergunta) != RespSim)
        return false;
    if (!Executa_Unidade_De_Trabalho(QStringLiteral("ERRO BAIXA DE LOTE"), [&](TDescTransacao& t) {
            caixa.tomar(t);
            // Date and situation change in one statement, so a settled row has its settlement
            // date, which Cancela_Baixa_Lote_Cartao needs to find the register day.
            exigeSituacao(QStringLiteral("UPDATE LOTE_CART SET DATA_BAIXA = ?, SITUACAO_LOTE = 'Q' WHERE ORDEM = ? AND "
                                         "COALESCE(SITUACAO_LOTE, 'A') = 'A'"),
                { baixa, ordem }, t);
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("BAIXOU LOTE DE CARTÃO NRO. ") + l->numeroLote, t);
        }))
        return false;
    ExibeMsg(QStringLiteral("O Lote foi baixado com sucesso."), titulo, MsgInformacao);
    return true;
}

// The reverse of the settlement. It works on the register day of the stored settlement date, so
// the cancellation is refused when that day is not open.
bool Cancela_Baixa_Lote_Cartao(qint64 ordem)
{
    const QString titulo = QStringLiteral("CANCELAR BAIXA DE LOTE");
    const std::optional<LoteCartao> l = Le_Lote_Cartao(ordem);
    if (!l)
        return false;
    if (l->situacao != QLatin1String("Q"))
        return recusaLotesCartao(QStringLiteral("O Lote ainda não foi baixado. Impossível cancelar baixa."),
            QStringLiteral("ERRO CANCELAR BAIXA DE LOTE"));
    if (!Verifica_Caixa_Aberto(l->baixa.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(l->baixa);
    if (ExibeMsg(QStringLiteral("Confirma o cancelamento da baixa?"), titulo, MsgPergunta) != RespSim)
        return false;
    if (!Executa_Unidade_De_Trabalho(QStringLiteral("ERRO CANCELAR BAIXA DE LOTE"), [&](TDescTransacao& t) {
            caixa.tomar(t);
            // Here the situation is compared without COALESCE: a row with none is open and must
            // not match. Clearing the date together with the situation leaves the row as it was
            // before the settlement.
            exigeSituacao(
                QStringLiteral("UPDATE LOTE_CART SET DATA_BAIXA = NULL, SITUACAO_LOTE = 'A' WHERE ORDEM = ? AND "
                               "SITUACAO_LOTE = 'Q'"),
                { ordem }, t);
            Auditoria_Sistema(
                QStringLiteral("A"), QStringLiteral("CANCELOU A BAIXA DO LOTE DE CARTÃO NRO. ") + l->numeroLote, t);
        }))
        return false;
    // Reached only after the unit of work has reported success, so the user is not told of a
    // cancellation that was not saved.
    ExibeMsg(QStringLiteral("A baixa do Lote foi cancelada com sucesso."), titulo, MsgInformacao);
    return true;
}

} // namespace pellurix
