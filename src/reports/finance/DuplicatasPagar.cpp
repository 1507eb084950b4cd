/*
 * Turns a payables filter into SQL text with positional parameters, and composes the subtitle,
 * titles, branch filter line and layout name that go with it. Consulta_Pagar parses the dates,
 * looks up both ends of four code ranges in their registries, and builds the statement only once
 * they have passed. The first failure ends it with an empty result. Values are appended in the
 * order of their question marks, so a condition and its values must be moved together.
 */
#include "reports/finance/DuplicatasPagar.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::relatorios {
namespace {

// Describes how the codes of one range are checked: the table to look in, whether a code must
// parse as an integer, and the box shown when it fails. An empty mensagem tells Consulta_Pagar to
// build the text from the code itself.
struct RegistroFaixa {
    QString tabela;
    bool codigoNumerico;
    QString mensagem;
    QString titulo;
};

// A range end exists in its registry; a blank or malformed code counts as not found.
bool existe(const RegistroFaixa& r, const QString& codigo)
{
    const QString limpo = codigo.trimmed();
    if (limpo.isEmpty() || (r.codigoNumerico && !Codigo_Inteiro(limpo)))
        return false;
    // The lookup asks for the same column it searches by, so an empty answer means that no row has
    // the code.
    return !MostraCampo_Txt(r.tabela, QStringLiteral("CODIGO"), limpo, QStringLiteral("CODIGO")).isEmpty();
}

// Call this only after existe has accepted the code: the optional is dereferenced without a test.
// Numeric codes are bound as integers and the others as trimmed text, the same form that existe
// looked up.
QVariant valorDoCodigo(const RegistroFaixa& r, const QString& codigo)
{
    if (r.codigoNumerico)
        return *Codigo_Inteiro(codigo);
    return codigo.trimmed();
}

} // namespace

std::optional<ConsultaRelatorio> Consulta_Pagar(const FiltroPagar& f, const QDate& hoje, CampoPagar* foco)
{
    // Gives each refusal one exit: it records the field if the caller asked for it and yields the
    // empty result. On success foco is left untouched, so the caller must set its starting value.
    const auto recusa = [&](CampoPagar campo) {
        if (foco)
            *foco = campo;
        return std::nullopt;
    };
    QDate inicial, final;
    // The overdue listing compares with today alone, so its typed dates are neither parsed nor
    // able to refuse the report.
    if (f.listar != ListarPagar::EmAtraso) {
        inicial = Valor_Data_SQL(f.dataInicial).toDate();
        final = Valor_Data_SQL(f.dataFinal).toDate();
        if (!inicial.isValid() || !final.isValid())
            return recusa(CampoPagar::Datas);
    }
    const RegistroFaixa custos { QStringLiteral("CCUSTOS"), true, QStringLiteral("Centro de custos inválido!"),
        QStringLiteral("ERRO CÓD. CENTRO DE CUSTOS") };
    const RegistroFaixa fornecedores { QStringLiteral("FORNECE"), true, QStringLiteral("Fornecedor inválido!"),
        QStringLiteral("ERRO CÓD. FORNECEDOR") };
    const RegistroFaixa bancos { QStringLiteral("BANCOS"), false, QStringLiteral("Banco (portador) inválido!"),
        QStringLiteral("ERRO CÓD. PORTADOR") };
    const RegistroFaixa filiais { QStringLiteral("FILIAIS"), true, QString(), QStringLiteral("ERRO CÓD. FILIAL") };
    // Ties a registry to its column and to the two typed ends. The members are references into the
    // filter and the local registries, so a Faixa must not outlive this call.
    struct Faixa {
        const RegistroFaixa& registro;
        QString coluna;
        const QString& inicial;
        const QString& final;
        CampoPagar campoInicial;
    };
    const Faixa faixas[] = {
        { custos, QStringLiteral("D.CCUSTO"), f.custoInicial, f.custoFinal, CampoPagar::CustoInicial },
        { fornecedores, QStringLiteral("D.CODIGO_FORNECEDOR"), f.fornecedorInicial, f.fornecedorFinal,
            CampoPagar::FornecedorInicial },
        { bancos, QStringLiteral("D.NUMERO_BANCO"), f.bancoInicial, f.bancoFinal, CampoPagar::BancoInicial },
        { filiais, QStringLiteral("D.FILIAL"), f.filialInicial, f.filialFinal, CampoPagar::FilialInicial },
    };
    // Ranges are checked in array order and the first bad end stops the loop, so the user sees one
    // box at a time.
    for (const Faixa& faixa : faixas) {
        int lado = 0;
        for (const QString* codigo : { &faixa.inicial, &faixa.final }) {
            if (!existe(faixa.registro, *codigo)) {
                const QString mensagem = faixa.registro.mensagem.isEmpty()
                    ? QStringLiteral("Filial ") + *codigo + QStringLiteral(" inválida!")
                    : faixa.registro.mensagem;
                ExibeMsg(mensagem, faixa.registro.titulo, MsgErro);
                // Relies on each final field following its initial one in CampoPagar. With
                // BancoInicial at 6, a bad final bank has lado 1 and gives 7, BancoFinal.
                return recusa(static_cast<CampoPagar>(static_cast<int>(faixa.campoInicial) + lado));
            }
            ++lado;
        }
    }

    ConsultaRelatorio c;
    // The case has no else, so a situation other than A, Q, empty or null gets a null
    // NOMESITUACAO. The join on F.CODIGO leaves out documents whose supplier has no row.
    c.sql = QStringLiteral("select distinct D.*, F.NOME, D.TIPO_DOC || '>' || D.NUMERO_DOC as DOCTO_COMPOSTO, "
                           "case coalesce(D.SITUACAO, '') when 'A' then 'AB' when '' then 'AB' when 'Q' then 'QT' end "
                           "as NOMESITUACAO "
                           "from DUP_PAG D, FORNECE F where D.CODIGO_FORNECEDOR = F.CODIGO ");
    // Indexed by ListarPagar, so the order must match the enumeration. EmAtraso would be index 3,
    // past the end, which is why both uses are guarded.
    static const QString colunasData[]
        = { QStringLiteral("D.DATA_PAGAMENTO"), QStringLiteral("D.DATA_VENCIMENTO"), QStringLiteral("D.DATA_EMISSAO") };
    if (f.listar == ListarPagar::EmAtraso) {
        // Strictly before today: with hoje at 10 March, a document due on the 9th is listed and
        // one due on the 10th is not.
        c.sql += QStringLiteral("and D.DATA_VENCIMENTO < ? ");
        c.valores << hoje;
    } else {
        c.sql += QStringLiteral("and ") + colunasData[static_cast<int>(f.listar)] + QStringLiteral(" between ? and ? ");
        c.valores << inicial << final;
    }
    // A payable without a situation is open, as an empty one is: it must show in one of the two lists.
    if (f.situacao == SituacaoPagar::APagar)
        c.sql += QStringLiteral("and ") + Sql_Duplicata_Pagar_Aberta(QStringLiteral("D")) + QLatin1Char(' ');
    else if (f.situacao == SituacaoPagar::Pagas)
        c.sql += QStringLiteral("and D.SITUACAO = 'Q' ");
    if (f.tipoDoc != TipoDocPagar::Todos) {
        c.sql += QStringLiteral("and D.TIPO_DOC = ? ");
        c.valores << QString(f.tipoDoc == TipoDocPagar::Duplicata ? QStringLiteral("D") : QStringLiteral("C"));
    }
    // The supplier condition goes first here although cost centres are checked first. Text and
    // values are appended in the same pass, so the order can change without mismatching them.
    for (const Faixa* faixa : { &faixas[1], &faixas[0], &faixas[2], &faixas[3] }) {
        c.sql += QStringLiteral("and ") + faixa->coluna + QStringLiteral(" between ? and ? ");
        c.valores << valorDoCodigo(faixa->registro, faixa->inicial) << valorDoCodigo(faixa->registro, faixa->final);
    }
    if (f.listar != ListarPagar::EmAtraso)
        c.sql += QStringLiteral("order by ") + colunasData[static_cast<int>(f.listar)];
    return c;
}

QString Subtitulo_Pagar(const FiltroPagar& f, const QDate& hoje)
{
    static const QString tipos[] = { QStringLiteral("Tipo doc.: Duplicata"), QStringLiteral("Tipo doc.: Cheque"),
        QStringLiteral("Tipo doc.: Todos") };
    static const QString listagens[] = { QStringLiteral(" - Por data de baixa - "),
        QStringLiteral(" - Por data de vencimento - "), QStringLiteral(" - Por período de entrada - ") };
    const QString tipo = tipos[static_cast<int>(f.tipoDoc)];
    // Must come before listagens is indexed, because that array has no entry for EmAtraso.
    if (f.listar == ListarPagar::EmAtraso)
        return tipo + QStringLiteral(" - Documentos em atraso ate ") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
            + QLatin1Char('.');
    return tipo + listagens[static_cast<int>(f.listar)] + f.dataInicial + QStringLiteral(" a ") + f.dataFinal
        + QLatin1Char('.');
}

QString Formata_Codigo_Nome(const QString& codigo, const QString& nome, bool preenche)
{
    QString c = codigo.trimmed();
    if (preenche)
        c = c.rightJustified(5, QLatin1Char('0'));
    // The final cut leaves the name 24 characters after a five-character code and the blank: "7"
    // padded gives "00007 " and then the name. A longer code takes more room from the name.
    return (c.leftJustified(5) + QLatin1Char(' ') + nome.leftJustified(30)).left(30);
}

QString Texto_Filtro_Filiais_Pagar(
    const QString& inicial, const QString& nomeInicial, const QString& final, const QString& nomeFinal)
{
    const auto menor = MostraCampo_Min(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")).toLongLong();
    const auto maior = MostraCampo_Max(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")).toLongLong();
    // Compares numbers, not text. A code that does not parse is an empty optional, equal to no
    // number, so the line then shows both ends instead of "Todas".
    if (Codigo_Inteiro(inicial) == menor && Codigo_Inteiro(final) == maior)
        return QStringLiteral(">Filiais .......:Todas.");
    return QStringLiteral(">Filial inicial.:") + Formata_Codigo_Nome(inicial, nomeInicial, true) + QLatin1Char(' ')
        + QStringLiteral(">Filial Final.:") + Formata_Codigo_Nome(final, nomeFinal, true);
}

QString Titulo_Estilo_Pagar(bool sintetico)
{
    return sintetico ? QStringLiteral("Contas a pagar (Sintético)") : QStringLiteral("Contas a pagar (Analítico)");
}

QString Layout_Pagar(bool sintetico, bool historicoDetalhado)
{
    // The two options combine into four layout names; the suffix "1" marks the detailed history in
    // either style.
    return (sintetico ? QStringLiteral("Contas_a_Pagar_Sintetico") : QStringLiteral("Contas_a_Pagar_Analitico"))
        + (historicoDetalhado ? QStringLiteral("1") : QString());
}

} // namespace pellurix::relatorios
