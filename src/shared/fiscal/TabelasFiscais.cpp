/*
 * Holds the fixed tables of states, countries, tax codes and authority messages, and converts
 * between their codes, names and list positions. Several tables double as the order of a drop-down
 * list, so a position is as meaningful as a code and rows cannot be reordered freely. Lookups scan
 * a table for an exact match and report a miss with -1, an empty text or a stated default. The
 * time-zone and INI message functions also consult the configuration or the session.
 */
#include "shared/fiscal/TabelasFiscais.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>

namespace pellurix {

namespace {
// Codes and plain names are ASCII and are read as Latin-1. nomeMisto holds accents in UTF-8 and
// must go through QString::fromUtf8, or "Goiás" comes out garbled.
struct Estado {
    const char* uf;
    const char* nome; // capitals without accents
    const char* nomeMisto; // mixed case with accents
    const char* ibge;
    const char* preposicao;
};

// The order is the index of every drop-down list of states.
constexpr std::array<Estado, 28> kEstados { {
    { "EX", "EXTERIOR", "Exterior", "99", "no" },
    { "AC", "ACRE", "Acre", "12", "no" },
    { "AL", "ALAGOAS", "Alagoas", "27", "em" },
    { "AP", "AMAPA", "Amapá", "16", "no" },
    { "AM", "AMAZONAS", "Amazonas", "13", "no" },
    { "BA", "BAHIA", "Bahia", "29", "na" },
    { "CE", "CEARA", "Ceará", "23", "no" },
    { "DF", "DISTRITO FEDERAL", "Distrito Federal", "53", "no" },
    { "ES", "ESPIRITO SANTO", "Espirito Santo", "32", "no" },
    { "GO", "GOIAS", "Goiás", "52", "em" },
    { "MA", "MARANHAO", "Maranhão", "21", "no" },
    { "MT", "MATO GROSSO", "Mato Grosso", "51", "no" },
    { "MS", "MATO GROSSO DO SUL", "Mato Grosso do Sul", "50", "no" },
    { "MG", "MINAS GERAIS", "Minas Gerais", "31", "em" },
    { "PA", "PARA", "Pará", "15", "no" },
    { "PB", "PARAIBA", "Paraíba", "25", "na" },
    { "PR", "PARANA", "Paraná", "41", "no" },
    { "PE", "PERNAMBUCO", "Pernambuco", "26", "em" },
    { "PI", "PIAUI", "Piauí", "22", "no" },
    { "RJ", "RIO DE JANEIRO", "Rio de Janeiro", "33", "no" },
    { "RN", "RIO GRANDE DO NORTE", "Rio Grande do Norte", "24", "no" },
    { "RS", "RIO GRANDE DO SUL", "Rio Grande do Sul", "43", "no" },
    { "RO", "RONDONIA", "Rondônia", "11", "em" },
    { "RR", "RORAIMA", "Roraima", "14", "em" },
    { "SC", "SANTA CATARINA", "Santa Catarina", "42", "em" },
    { "SP", "SAO PAULO", "São Paulo", "35", "em" },
    { "SE", "SERGIPE", "Sergipe", "28", "em" },
    { "TO", "TOCANTINS", "Tocantins", "17", "em" },
} };

// Compares the abbreviation exactly, capitals included: "GO" gives 9, "go" gives -1. Callers that
// accept lower case go through Indice_UF.
int posicaoExata(const QString& uf)
{
    for (int i = 0; i < int(kEstados.size()); ++i)
        if (uf == QLatin1String(kEstados[size_t(i)].uf))
            return i;
    return -1;
}

// Central bank codes in the order of the country list of the NF-e screens.
constexpr std::array<short, 245> kPaises { { 9946, 7560, 132, 175, 230, 370, 400, 418, 434, 477, 531, 590, 639, 647,
    655, 698, 728, 736, 779, 809, 817, 9950, 833, 850, 876, 884, 906, 310, 973, 981, 1015, 2291, 1058, 1082, 1112, 1155,
    1198, 1279, 1376, 1414, 1457, 1490, 1511, 1538, 1546, 7889, 1589, 1600, 1635, 5118, 1651, 1694, 1732, 8885, 1775,
    1830, 1872, 1902, 1937, 1953, 7412, 1961, 1988, 1996, 2321, 2356, 7838, 2399, 2402, 2437, 2445, 2453, 2461, 2470,
    2496, 2518, 6874, 2534, 2550, 2593, 2674, 2712, 8702, 2755, 1619, 2810, 2852, 2895, 2917, 1504, 2933, 2976, 3018,
    3050, 3093, 3131, 3174, 3255, 3298, 3310, 3344, 3379, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3697, 3727, 3751,
    3794, 3832, 3867, 3913, 3964, 1508, 3999, 4030, 4111, 4200, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472,
    4499, 4502, 3595, 4525, 4553, 4588, 4618, 4642, 4677, 4723, 4740, 4766, 4774, 4855, 4880, 4901, 4936, 930, 4944,
    4952, 4979, 4985, 4995, 5010, 5053, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970,
    5452, 5665, 5738, 5754, 5762, 5800, 5860, 5894, 5932, 5991, 6033, 6076, 6114, 9903, 6238, 6254, 6289, 6408, 6475,
    6602, 6700, 6750, 6769, 6777, 6781, 6858, 6904, 6912, 6955, 6971, 7005, 7056, 7102, 7153, 7200, 7285, 7315, 7358,
    7370, 7447, 7480, 7501, 7544, 7595, 7641, 7676, 7706, 7722, 7765, 7803, 7820, 7919, 7951, 8001, 8052, 8109, 8150,
    8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 8958,
    6653 } };

// Names of the central bank's table (capitals, no accents) for the codes the program names by itself.
struct NomePais {
    short codigo;
    const char* nome;
};
// Names just part of kPaises. Nome_Pais checks kPaises first, so a name added here for a code
// missing there would not be shown.
constexpr NomePais kNomesPaises[] = {
    { 9946, "A DESIGNAR" },
    { 7560, "AFRICA DO SUL" },
    { 132, "AFEGANISTAO" },
    { 230, "ALEMANHA" },
    { 639, "ARGENTINA" },
    { 9950, "BANCOS CENTRAIS" },
    { 973, "BOLIVIA" },
    { 1058, "BRASIL" },
    { 1589, "CHILE" },
    { 1694, "COLOMBIA" },
    { 2399, "EQUADOR" },
    { 2453, "ESPANHA" },
    { 2496, "ESTADOS UNIDOS" },
    { 2755, "FRANCA" },
    { 3867, "ITALIA" },
    { 3999, "JAPAO" },
    { 5860, "PARAGUAI" },
    { 5894, "PERU" },
    { 6076, "PORTUGAL" },
    { 6289, "REINO UNIDO" },
    { 8451, "URUGUAI" },
    { 8508, "VENEZUELA" },
    { 9970, "ORGANIZACOES INTERNACIONAIS" },
    { 9903, "PROVISAO DE NAVIOS E AERONAVES" },
    { 6653, "ZIMBABUE" },
};

// One row of the tables procura searches. The code is ASCII and the text UTF-8.
struct CodigoTexto {
    const char* codigo;
    const char* texto;
};

// The row number is the position CST_ICMS_Por_Indice receives, so the order has to stay that of
// Itens_Tributacao_ICMS. It also defines which situations Situacao_ICMS_Valida accepts.
constexpr CodigoTexto kCstIcms[] = {
    { "00", "Tributada integralmente" },
    { "10", "Tributada e com cobrança do ICMS por subst. tributária" },
    { "20", "Com reduçao de base de cálculo" },
    { "30", "Isento ou nao tributada e com cobrança do ICMS por subst. tributária" },
    { "40", "Isento" },
    { "41", "Nao tributada" },
    { "50", "Com suspensao" },
    { "51", "Com Diferimento" },
    { "60", "ICMS cobrado anteriormente por subst. tributária" },
    { "70", "Com Reduçao de Base Cálculo e Cobrança do icms por subst. Tributária" },
    { "90", "Outras" },
};

// Searched by the full three-digit code; the row order carries no meaning here.
constexpr CodigoTexto kCsosn[] = {
    { "101", "Tributada pelo Simples Nacional com permissao de crédito" },
    { "102", "Tributada pelo Simples Nacional sem permissao de crédito" },
    { "103", "Isençao do ICMS no Simples Nacional para faixa de receita bruta" },
    { "201",
        "Tributada pelo Simples Nacional com permissao de crédito e com cobrança do ICMS por substituiçao "
        "tributária" },
    { "202",
        "Tributada pelo Simples Nacional sem permissao de crédito e com cobrança do ICMS por substituiçao "
        "tributária" },
    { "203",
        "Isençao do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por substituiçao "
        "tributária" },
    { "300", "Imune" },
    { "400", "Nao tributada pelo Simples Nacional" },
    { "500", "ICMS cobrado anteriormente por substituiçao tributária (substituído) ou por antecipaçao" },
    { "900", "Outros" },
};

// Besides giving the descriptions, this table supplies the code list of Codigos_CST_PisCofins, so
// a row added here appears there as well.
constexpr CodigoTexto kCstPisCofins[] = {
    { "01", "Operação Tributável com Alíquota Básica" },
    { "02", "Operação Tributável com Alíquota Diferenciada" },
    { "03", "Operação Tributável com Alíquota por Unidade de Medida de Produto" },
    { "04", "Operação Tributável Monofásica - Revenda a Alíquota Zero" },
    { "05", "Operação Tributável por Substituição Tributária" },
    { "06", "Operação Tributável a Alíquota Zero" },
    { "07", "Operação Isenta da Contribuição" },
    { "08", "Operação sem Incidência da Contribuição" },
    { "09", "Operação com Suspensão da Contribuição" },
    { "49", "Outras Operaçoes de Saída" },
    { "50", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno" },
    { "51", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno" },
    { "52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação" },
    { "53", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno" },
    { "54", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação" },
    { "55", "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação" },
    { "56",
        "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno, e de "
        "Exportação" },
    { "60",
        "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno" },
    { "61",
        "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado "
        "Interno" },
    { "62", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação" },
    { "63",
        "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
        "Interno" },
    { "64",
        "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de "
        "Exportação" },
    { "65",
        "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de "
        "Exportação" },
    { "66",
        "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado "
        "Interno, e de Exportação" },
    { "67", "Crédito Presumido - Outras Operações" },
    { "70", "Operação de Aquisição sem Direito a Crédito" },
    { "71", "Operação de Aquisição com Isenção" },
    { "72", "Operação de Aquisição com Suspensão" },
    { "73", "Operação de Aquisição a Alíquota Zero" },
    { "74", "Operação de Aquisição sem Incidência da Contribuição" },
    { "75", "Operação de Aquisição por Substituição Tributária" },
    { "98", "Outras Operações de Entrada" },
    { "99", "Outras Operações" },
};

// The system's own wording for the codes of success and of the usual rejections; a code outside the
// table takes the reason text the tax authority sent.
constexpr CodigoTexto kMensagensSefaz[] = {
    { "100", "Sua NFe foi enviada com sucesso para SEFAZ (Autorizado o uso da NF-e)" },
    { "101", "Cancelamento da sua NFe foi feito com sucesso (Cancelamento homologado)" },
    { "102", "Inutilizaçao de número da(s) NF(s) foi feito com sucesso (homologado)" },
    { "103", "O Lote da sua NF foi recebido com sucesso pela SEFAZ" },
    { "105", "O Lote da sua NF está em processamento na SEFAZ" },
    { "107", "Serviço em Operaçao na SEFAZ" },
    { "108", "Serviço Paralisado na SEFAZ Momentaneamente (curto prazo)" },
    { "110",
        "Uso Denegado - Talvez DESTINATÁRIO/Emit tenha algum prob CADASTRAL/DÍVIDAS junto aos órgaos "
        "ESTADUAIS/FEDERAIS, o contador do DESTINATÁRIO deve ser consultado." },
    { "204",
        "Rejeiçao: Duplicidade de NF-e - Esta NF já foi enviada anteriormente. Nao é possível enviar a mesma NF mais "
        "de uma vez para a SEFAZ." },
    { "205",
        "Rejeiçao: NF-e está denegada na base de dados da SEFAZ - Talvez DESTINATÁRIO/Emit tenha algum prob "
        "CADASTRAL/DÍVIDAS junto aos órgaos ESTADUAIS/FEDERAIS, o contador do DESTINATÁRIO deve ser consultado - "
        "MSG-20112015110734." },
    { "209", "Rejeiçao: IE do emitente inválida - (Sugestao Quorvan:)" },
    { "217", "Rejeiçao: NF-e nao consta na base de dados da SEFAZ" },
    { "600", "Rejeiçao: CSOSN incompatível na operaçao com Nao Contribuinte [nItem:999]" },
    { "301", "Uso Denegado: Irregularidade fiscal do emitente" },
    { "305",
        "Destinatário bloqueado na UF.||Verifique no link abaixo a situação do Destinatário na UF de "
        "Destino.||https://dfe-portal.svrs.rs.gov.br/NFE/CCC||Obs:Verifique se este CNPJ tem mais de uma IE, e se a "
        "IE não bloqueada foi digitada corretamente." },
    { "999", "Rejeiçao: Erro nao catalogado (informar a mensagem de erro capturado no tratamento da exceçao)" },
};

// The template takes the array by reference, so the table's length comes from its type and need
// not be passed. The first row with exactly this code wins. An empty result means the code is
// unknown, which Mensagem_Status_Sefaz uses to fall back on its default.
template <size_t N> QString procura(const CodigoTexto (&tabela)[N], const QString& codigo)
{
    for (const CodigoTexto& linha : tabela)
        if (codigo == QLatin1String(linha.codigo))
            return QString::fromUtf8(linha.texto);
    return {};
}

// Exact, case-sensitive membership, which is why the time-zone functions expect the state in
// capitals.
bool naLista(const QString& uf, std::initializer_list<const char*> ufs)
{
    for (const char* u : ufs)
        if (uf == QLatin1String(u))
            return true;
    return false;
}
} // namespace

// Accepts lower case, so "go" gives 9, but does not trim: " GO" gives -1.
int Indice_UF(const QString& uf)
{
    return posicaoExata(uf.toUpper());
}

// The inverse of Indice_UF: 9 gives "GO". The range test comes before the cast to size_t, where a
// negative position, such as the -1 of an empty selection, would become a huge index.
QString UF_Por_Indice(int posicao)
{
    if (posicao < 0 || posicao >= int(kEstados.size()))
        return {};
    return QLatin1String(kEstados[size_t(posicao)].uf);
}

QString Codigo_IBGE_Por_Indice_UF(int posicao)
{
    if (posicao < 0 || posicao >= int(kEstados.size()))
        return {};
    return QLatin1String(kEstados[size_t(posicao)].ibge);
}

// An unknown state gives "00" rather than an empty text, so the result has two digits in both
// cases: "go" gives "52", "XX" gives "00".
QString Codigo_IBGE_UF(const QString& uf)
{
    const int i = Indice_UF(uf);
    return i < 0 ? QStringLiteral("00") : Codigo_IBGE_Por_Indice_UF(i);
}

// Takes either a bare abbreviation or a text that holds it between bars. When several are present
// the table's order decides, not the text's: "|SP|RJ|" gives "RIO DE JANEIRO", because RJ comes
// first in the table.
QString Nome_Estado_UF(const QString& texto)
{
    for (const Estado& e : kEstados) {
        const QString uf = QLatin1String(e.uf);
        if (texto == uf || texto.contains(QLatin1Char('|') + uf + QLatin1Char('|')))
            return QLatin1String(e.nome);
    }
    return {};
}

// Expects the name as the table writes it, in capitals without accents: "GOIAS" gives "GO", while
// "Goiás" gives an empty text.
QString Sigla_UF_Do_Estado(const QString& nome)
{
    for (const Estado& e : kEstados)
        if (nome == QLatin1String(e.nome))
            return QLatin1String(e.uf);
    return {};
}

// Joins the preposition the table keeps for the state: "BA" gives "na Bahia", or "Bahia" without
// it. The state must be in capitals. An unknown one gives an empty name, or a single space when
// the preposition is asked for.
QString Nome_Estado_Com_Preposicao(const QString& uf, bool comPreposicao)
{
    const int i = posicaoExata(uf);
    const QString nome = i < 0 ? QString() : QString::fromUtf8(kEstados[size_t(i)].nomeMisto);
    if (!comPreposicao)
        return nome;
    const QString preposicao = i < 0 ? QString() : QLatin1String(kEstados[size_t(i)].preposicao);
    return preposicao + QLatin1Char(' ') + nome;
}

void Primeira_Maiuscula(const QString& texto, QString& resultado)
{
    resultado = texto;
    // Changes the first character alone, by the default locale's rules: "são paulo" becomes "São
    // paulo". Empty text has no character to replace and is returned as it is.
    if (!resultado.isEmpty())
        resultado.replace(0, 1, QLocale().toUpper(resultado.left(1)));
}

// The mode decides just whether the user is told; the return value does not depend on it.
bool Valida_UF(const QString& uf, const QString& modo)
{
    // Joined from kEstados on the first call and kept, so a state added to the table is accepted
    // here without another change.
    static const QString todas = [] {
        QString s = QStringLiteral(u"¬¬¬");
        for (const Estado& e : kEstados)
            s += QLatin1String(e.uf) + QStringLiteral(u"¬¬¬");
        return s;
    }();
    // Qt finds an empty string inside every string, so without the first test an empty state would
    // count as valid.
    const bool achou = !uf.isEmpty() && todas.contains(uf);
    if (!achou && modo == QLatin1String("COM_MENS"))
        ExibeMsg(QStringLiteral("UF (estado) informado ") + uf + QStringLiteral(" nao existe."),
            QStringLiteral("ERRO UF (estado)"), MsgErro);
    return achou;
}

int Quantidade_Paises()
{
    return int(kPaises.size());
}

// Gives the place of a central bank code in the country list: 639 is at 12. An unlisted code gives
// -1.
int Indice_Pais(int codigo)
{
    for (int i = 0; i < int(kPaises.size()); ++i)
        if (kPaises[size_t(i)] == codigo)
            return i;
    return -1;
}

// The inverse of Indice_Pais. Zero marks a position outside the list and is no code in the table,
// so the two cannot be confused.
int Codigo_Pais_Por_Indice(int posicao)
{
    return posicao < 0 || posicao >= int(kPaises.size()) ? 0 : kPaises[size_t(posicao)];
}

// Tells three cases apart: a code outside kPaises gives an empty text, a listed code with a name
// gives that name padded to 40 characters, and a listed code without one gives 40 spaces. "BRASIL"
// is therefore followed by 34 spaces, which a caller comparing names must trim.
QString Nome_Pais(int codigo)
{
    if (Indice_Pais(codigo) < 0)
        return {};
    QString nome;
    for (const NomePais& p : kNomesPaises)
        if (p.codigo == codigo)
            nome = QLatin1String(p.nome);
    return nome.leftJustified(40, QLatin1Char(' '));
}

// The list has four rows, for codes 0, 1, 2 and 9. Code 9 has to be mapped to row 3, since it is
// not its own position. Other codes give -1.
int Indice_Modalidade_Frete(int modalidade)
{
    switch (modalidade) {
    case 0:
    case 1:
    case 2:
        return modalidade;
    case 9:
        return 3;
    default:
        return -1;
    }
}

// Maps a purpose code to its row: "1" to "4" give 0 to 3, so "3" gives 2.
int Retorna_ItemIndex_FinalidadeNFe(const QString& finalidade)
{
    static const QStringList indices { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4") };
    static const QStringList semIndice { QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("A") };
    if (const qsizetype i = indices.indexOf(finalidade); i >= 0)
        return int(i);
    // These codes are known but have no row of their own. They select the first row without an
    // error, so the caller must not derive the purpose back from the position.
    if (semIndice.contains(finalidade))
        return 0;
    ExibeErroSuporte(QStringLiteral("ERRO MSG 21052021164015||A finalidade da NF-e \"") + finalidade
            + QStringLiteral("\" é desconhecida: deveria ser de 1 a 8."),
        QStringLiteral("MSG-1504082059"), QStringLiteral("Retorna_ItemIndex_FinalidadeNFe"),
        QStringLiteral("ERRO FINALIDADE"), MsgErro);
    // Reached just for an unknown or empty code, after the support message.
    return -1;
}

// The position follows the array, not the digit, because 4 is not among the values: "5" gives 4
// and "9" gives 5. An unlisted value is reported and gives -1.
int Retorna_ItemIndex_IndPresencaNFE(const QString& indicador)
{
    static const QStringList valores { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("9") };
    if (const qsizetype i = valores.indexOf(indicador); i >= 0)
        return int(i);
    ExibeErroSuporte(QStringLiteral("O indicador de presença da NF-e \"") + indicador
            + QStringLiteral("\" é desconhecido: deveria ser 0, 1, 2, 3, 5 ou 9."),
        QStringLiteral("MSG-1504082060"), QStringLiteral("Retorna_ItemIndex_IndPresencaNFE"),
        QStringLiteral("ERRO INDICADOR DE PRESENÇA"), MsgErro);
    return -1;
}

// RN stands in the -04:00 group of both tables, ahead of its north-eastern neighbours, as the system's
// comparisons always placed it; RO falls to each table's default.
void Fuso_Horario_Sem_Horario_Verao(const QString& uf, QString& fuso)
{
    // States not named here take -03:00, and so does lower-case text: "MT" gives -04:00, "mt" the
    // default.
    if (naLista(uf, { "MT", "MS", "AM", "RR", "RN" }))
        fuso = QStringLiteral("-04:00");
    else if (uf == QLatin1String("AC"))
        fuso = QStringLiteral("-05:00");
    else
        fuso = QStringLiteral("-03:00");
}

void Fuso_Horario_Com_Horario_Verao(const QString& uf, QString& fuso)
{
    // The first group moves one hour ahead of the standard table: SP goes from -03:00 to -02:00.
    if (naLista(uf, { "RS", "SC", "PR", "SP", "RJ", "MG", "ES", "GO", "DF", "TO" }))
        fuso = QStringLiteral("-02:00");
    else if (naLista(uf, { "AM", "RR", "RN" }))
        fuso = QStringLiteral("-04:00");
    else if (naLista(uf, { "MT", "MS", "AP", "PA", "AL", "BA", "CE", "MA", "PB", "PE", "PI", "SE" }))
        fuso = QStringLiteral("-03:00");
    else if (uf == QLatin1String("AC"))
        fuso = QStringLiteral("-05:00");
    else
        fuso = QStringLiteral("-02:00");
}

// Tries three sources in order: the setting, the offset held for the day, and the fixed -03:00.
// The first one that is filled ends the search.
void Retorna_Fuso_Horario(const QString& uf, QString& fuso)
{
    const QString configurado = Le_Config(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_Fuso"));
    if (!configurado.isEmpty()) {
        // The setting selects a table and is not itself the answer: "-03:00" means standard time,
        // and with state MT the result is -04:00. With another non-empty value neither function
        // runs, and fuso keeps what the caller put in it.
        if (configurado == QLatin1String("-03:00"))
            Fuso_Horario_Sem_Horario_Verao(uf, fuso);
        else if (configurado == QLatin1String("-02:00"))
            Fuso_Horario_Com_Horario_Verao(uf, fuso);
        return;
    }
    // The day's offset is used as it stands, without regard to the state passed.
    if (!fusoDoDia().sFusoHorario.isEmpty()) {
        fuso = fusoDoDia().sFusoHorario;
        return;
    }
    // The daylight-saving table lives on the web database, which this installation does not reach: the
    // routine then answers as it does for a state without a row.
    fuso = QStringLiteral("-03:00");
}

// Prefers the wording in kMensagensSefaz and falls back on padrao, the text the caller supplies:
// "100" takes the table's sentence, while "539" has no row and returns padrao.
void Mensagem_Status_Sefaz(const QString& padrao, const QString& codigo, QString& texto)
{
    const QString achado = procura(kMensagensSefaz, codigo);
    texto = achado.isEmpty() ? padrao : achado;
}

// Looks the code up as a key of the INI file in the system folder, apart from the built-in table
// of Mensagem_Status_Sefaz. The text is filled in every case, with an explanation when the code or
// its entry is missing.
void Mensagem_Sefaz_Ini(const QString& codigo, QString& texto)
{
    // An empty code would be an empty key, so it gets its own sentence before the file is read.
    if (codigo.isEmpty()) {
        texto = QStringLiteral(u"Código de retorno nao informado pela sefaz");
        return;
    }
    texto = Le_Config_Ini(
        sessao().sPastaSistema + QStringLiteral("MensagensNFE.ini"), QStringLiteral("MENSAGEM_NFE"), codigo);
    if (texto.isEmpty())
        texto = QStringLiteral(
            u"O código informado nao corresponde a uma mensagem cadastrada no arquivo MensagemNFE.ini");
}

// Accepts the situation alone or with its origin digit: "060" and "60" give the same description.
// An unknown code empties the text, so an earlier description does not remain.
void Descricao_CST_ICMS(const QString& cst, QString& texto)
{
    const QString t = cst.trimmed();
    texto = procura(kCstIcms, t.size() == 3 ? t.mid(1, 2) : cst);
}

// The code is compared as it comes, without trimming; an unknown one empties the text.
void Descricao_CSOSN(const QString& csosn, QString& texto)
{
    texto = procura(kCsosn, csosn);
}

// Needs the two-digit form: "01" is found, "1" is not and gives an empty text.
void Descricao_CST_PisCofins(const QString& cst, QString& texto)
{
    texto = procura(kCstPisCofins, cst);
}

// Lists the codes in table order, from "01" to "99", as a new list on each call.
QStringList Codigos_CST_PisCofins()
{
    QStringList codigos;
    for (const CodigoTexto& linha : kCstPisCofins)
        codigos << QLatin1String(linha.codigo);
    return codigos;
}

// Turns the row chosen in Itens_Tributacao_ICMS into its code: 8 gives "60". A position outside
// the table, -1 included, gives an empty text, which CST_Origem_Situacao then treats as a missing
// situation.
QString CST_ICMS_Por_Indice(int posicao)
{
    if (posicao < 0 || posicao >= int(std::size(kCstIcms)))
        return {};
    return QLatin1String(kCstIcms[posicao].codigo);
}

// Takes the two-digit situation without the origin: "60" is valid, "060" is not. Testing against
// kCstIcms keeps this answer in step with the descriptions.
bool Situacao_ICMS_Valida(const QString& situacao)
{
    return std::any_of(std::begin(kCstIcms), std::end(kCstIcms),
        [&situacao](const CodigoTexto& linha) { return situacao == QLatin1String(linha.codigo); });
}

} // namespace pellurix
