/*
 * Builds the field list of the tab for slips and invoices, and writes a ruler page for checking
 * print positions. Two tables hold one row per printed item, and each row is expanded into a
 * column field, a line field and a print flag, so a new item needs only a new row.
 * Campos_Aba_Boletos runs these expansions in a fixed sequence and mixes in the free texts, whose
 * defaults depend on what the branch already has stored. The test page stands apart from the
 * fields: one function makes the lines, one gives the path and one saves them.
 */
#include "config/AbasFormularios.h"
#include "config/DeclaracaoCampos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QSaveFile>

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAba = "Boletas / Duplicatas";
// The spaces at the end of these group names are part of the text handed to the field builders, so
// trimming one changes the group its fields are given.
constexpr const char* kBoleto = "Boleto> Configurar boletas / Duplicatas ";
constexpr const char* kFatura = "Fatura> Configurar Fatura ";
constexpr const char* kEmitente = "Fatura> Emitente ";
constexpr const char* kSacado = "Fatura> Endereço sacado ";

// One printed item. The suffix goes into the three stored keys, while coluna, linha and imprime
// name the three screen controls; the caption and the group are shared by all three fields. The
// suffix must be unique within its table, because two equal ones would produce the same key.
struct ItemImpresso {
    const char* sufixo;
    const char* legenda;
    const char* coluna;
    const char* linha;
    const char* imprime;
    const char* grupo;
};

// The slip's 31 printed items.
const ItemImpresso kBoleto31[] = {
    { "Local", "Local de Pgto", "C_LocalC", "C_LocalL", "C_LocalI", kBoleto },
    { "Vencimento", "Vencimento", "C_VencC", "C_VencL", "C_VencI", kBoleto },
    { "DataDocumento", "Data Doc", "C_DataDocC", "C_DataDocL", "C_DataDocI", kBoleto },
    { "NumeroDocumento", "Nr do Doc", "C_NrDocC", "C_NrDocL", "C_NrDocI", kBoleto },
    { "EspecieDoc", "Espécie Doc", "C_EspDocC", "C_EspDocL", "C_EspDocI", kBoleto },
    { "Aceite", "Aceite", "C_AceiteC", "C_AceiteL", "C_AceiteI", kBoleto },
    { "DataProcessamento", "Data Process.", "C_DataProcC", "C_DataProcL", "C_DataProcI", kBoleto },
    { "Carteira", "Carteira", "C_CarteiraC", "C_CarteiraL", "C_CarteiraI", kBoleto },
    { "Especie", "Espécie moeda", "C_EspecieC", "C_EspecieL", "C_EspecieI", kBoleto },
    { "Quantidade", "Quantidade", "C_QtdeC", "C_QtdeL", "C_QtdeI", kBoleto },
    { "Valor", "Valor moeda", "C_ValorC", "C_ValorL", "C_ValorI", kBoleto },
    { "ValorDoc", "Valor doc.", "C_ValorDocC", "C_ValorDocL", "C_ValorDocI", kBoleto },
    { "InstrucaoLinha1", "Inst. linha 1", "C_InstrLi1C", "C_InstrLi1L", "C_InstrLi1I", kBoleto },
    { "InstrucaoLinha2", "Inst. linha 2", "C_InstrLi2C", "C_InstrLi2L", "C_InstrLi2I", kBoleto },
    { "InstrucaoLinha3", "Inst. linha 3", "C_InstrLi3C", "C_InstrLi3L", "C_InstrLi3I", kBoleto },
    { "InstrucaoLinha4", "Inst. linha 4", "C_InstrLi4C", "C_InstrLi4L", "C_InstrLi4I", kBoleto },
    { "InstrucaoLinha5", "Inst. linha 5", "C_InstrLi5C", "C_InstrLi5L", "C_InstrLi5I", kBoleto },
    { "InstrucaoLinha6", "Inst. linha 6", "C_InstrLi6C", "C_InstrLi6L", "C_InstrLi6I", kBoleto },
    { "Sacado1", "Sacado", "C_Sacado1C", "C_Sacado1L", "C_Sacado1I", kBoleto },
    { "Sacado2", "CPF / CNPJ", "C_Sacado2C", "C_Sacado2L", "C_Sacado2I", kBoleto },
    { "Endereco", "End.", "C_EnderecoC", "C_EnderecoL", "C_EnderecoI", kBoleto },
    { "Bairro", "Bairro", "C_BairroC", "C_BairroL", "C_BairroI", kBoleto },
    { "Cidade", "Cidade", "C_CidadeC", "C_CidadeL", "C_CidadeI", kBoleto },
    { "Uf", "UF", "C_UFC", "C_UFL", "C_UFI", kBoleto },
    { "CEP", "CEP", "C_CEPC", "C_CEPL", "C_CEPI", kBoleto },
    { "PcaPgto", "Pça Pgto", "C_PcaPgto_C", "C_PcaPgto_L", "C_PcaPgto_I", kBoleto },
    { "InscEst", "Insc Est.", "C_InscEst_C", "C_InscEst_L", "C_InscEst_I", kBoleto },
    { "Extenso", "Extenso", "C_Extenso_C", "C_Extenso_L", "C_Extenso_I", kBoleto },
    { "Extenso2", "Extenso 2", "C_Extenso2_C", "C_Extenso2_L", "C_Extenso2_I", kBoleto },
    { "NrNF", "Nr NF/Fat.", "C_NrNF_C", "C_NrNF_L", "C_NrNF_I", kBoleto },
    { "VrNF", "Valor NF/Fat.", "C_VrNF_C", "C_VrNF_L", "C_VrNF_I", kBoleto },
};

// The invoice's 24.
const ItemImpresso kFatura24[] = {
    { "EmiteNome", "Nome", "C_EmiteNomeC", "C_EmiteNomeL", "C_EmiteNomeI", kEmitente },
    { "EmiteNome2", "Nome 2", "C_EmiteNome2C", "C_EmiteNome2L", "C_EmiteNome2I", kEmitente },
    { "EmiteEnd", "Endereço", "C_EmiteEndC", "C_EmiteEndL", "C_EmiteEndI", kEmitente },
    { "EmiteBairro", "Bairro", "C_EmiteBairroC", "C_EmiteBairroL", "C_EmiteBairroI", kEmitente },
    { "EmiteCidade", "Cidade", "C_EmiteCidadeC", "C_EmiteCidadeL", "C_EmiteCidadeI", kEmitente },
    { "EmiteUF", "UF", "C_EmiteUFC", "C_EmiteUFL", "C_EmiteUFI", kEmitente },
    { "EmiteCEP", "CEP", "C_EmiteCEPC", "C_EmiteCEPL", "C_EmiteCEPI", kEmitente },
    { "EmiteCNPJ", "CNPJ", "C_EmiteCNPJC", "C_EmiteCNPJL", "C_EmiteCNPJI", kEmitente },
    { "EmiteIE", "Inscr. Est.", "C_EmiteIEC", "C_EmiteIEL", "C_EmiteIEI", kEmitente },
    { "EmiteFone", "Telefone", "C_EmiteFoneC", "C_EmiteFoneL", "C_EmiteFoneI", kEmitente },
    { "NrNF", "Nr. NFs", "C_FaturaNrNFC", "C_FaturaNrNFL", "C_FaturaNrNFI", kFatura },
    { "EmissaoNF", "Emissão NFs", "C_FaturaEmissaoNFC", "C_FaturaEmissaoNFL", "C_FaturaEmissaoNFI", kFatura },
    { "ValorNF", "Valor NFs", "C_FaturaValorNFC", "C_FaturaValorNFL", "C_FaturaValorNFI", kFatura },
    { "Valor", "Valor Fatura", "C_FaturaValorC", "C_FaturaValorL", "C_FaturaValorI", kFatura },
    { "Nr", "Nr. Fatura", "C_FaturaNrC", "C_FaturaNrL", "C_FaturaNrI", kFatura },
    { "Vendedor", "Vendedor", "C_FaturaVendedorC", "C_FaturaVendedorL", "C_FaturaVendedorI", kFatura },
    { "SacCod", "Código", "C_FaturaSacCodC", "C_FaturaSacCodL", "C_FaturaSacCodI", kSacado },
    { "SacNome", "Nome", "C_FaturaSacNomeC", "C_FaturaSacNomeL", "C_FaturaSacNomeI", kSacado },
    { "SacEndereco", "Endereço", "C_FaturaSacEndC", "C_FaturaSacEndL", "C_FaturaSacEndI", kSacado },
    { "SacBairro", "Bairro", "C_FaturaSacBairroC", "C_FaturaSacBairroL", "C_FaturaSacBairroI", kSacado },
    { "SacCidade", "Cidade", "C_FaturaSacCidadeC", "C_FaturaSacCidadeL", "C_FaturaSacCidadeI", kSacado },
    { "SacUF", "UF", "C_FaturaSacUFC", "C_FaturaSacUFL", "C_FaturaSacUFI", kSacado },
    { "SacCEP", "CEP", "C_FaturaSacCEPC", "C_FaturaSacCEPL", "C_FaturaSacCEPI", kSacado },
    { "SacCNPJMF", "CPF / CNPJ", "C_FaturaSacCNPJMFC", "C_FaturaSacCNPJMFL", "C_FaturaSacCNPJMFI", kSacado },
};

// Joins the parts of a stored key: "Boletos", "C" and "Local" give "Boletos-C_Local". The family
// keeps the two tables apart, since suffixes such as "Valor" and "NrNF" occur in both. The first
// part has to become a QByteArray before the additions, as plain char pointers cannot be joined
// with +.
QByteArray chave(const char* familia, const char* tipo, const char* sufixo)
{
    return QByteArray(familia) + '-' + tipo + '_' + sufixo;
}

// Adds one position field per row, for the column when lugar is 1 and for the line otherwise.
// Taking the table as an array reference lets the compiler work out N, so the loop covers every
// row without a count that could go stale.
template <size_t N>
void posicoes(QList<CampoConfig>& campos, const char* familia, const ItemImpresso (&itens)[N], int lugar)
{
    for (const ItemImpresso& i : itens) {
        // The key is kept in a local because constData() points into it and must stay valid during
        // the call to posicao.
        const QByteArray k = chave(familia, lugar == 1 ? "C" : "L", i.sufixo);
        campos << posicao(k.constData(), lugar == 1 ? i.coluna : i.linha, i.legenda, lugar, kAba, i.grupo);
    }
}

// Adds the print flag of each row, using the same suffix as the two position fields with "I" in
// place of "C" or "L". The temporary key lives until the end of the whole expression, so its
// constData() pointer is good for the call.
template <size_t N> void impressoes(QList<CampoConfig>& campos, const char* familia, const ItemImpresso (&itens)[N])
{
    for (const ItemImpresso& i : itens)
        campos << imprime(chave(familia, "I", i.sufixo).constData(), i.imprime, i.legenda, kAba, i.grupo);
}

// GravaConfigBol: the slip's seven texts are written only when the branch has none, so a text set by the
// store stays as it is.
QString textoSeVazio(const QString&, const CampoConfig& campo, const ValoresTela&)
{
    // The key is put in upper case for the lookup, and the branch number is bound as a parameter,
    // so a text held by another branch does not count as present here. The value on screen plays
    // no part in the decision.
    const QString atual = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"), campo.chave.toUpper(),
        QStringLiteral("CONTEUDO"), Condicao(QStringLiteral(" and FILIAL = ?"), { sessao().iCodigoFilial }));
    return atual.isEmpty() ? campo.padrao : QString();
}

// Makes a calculated field whose default is offered through textoSeVazio. The default is decoded
// as UTF-8 because it may hold accented letters, as the payment place text does. Inside this
// function the parameter hides the chave function above.
CampoConfig textoBoleto(const char* chave, const char* padrao)
{
    CampoConfig c = calculado(chave, textoSeVazio);
    c.padrao = QString::fromUtf8(padrao);
    return c;
}

} // namespace

// Assembles the tab's fields in order: the columns of both forms, then the lines of both, which
// makes 110 position fields from the 31 and 24 rows. The slip's flags and texts follow, and the
// invoice's flags close the list. Rows of one table are therefore spread over several passes, and
// code that needs all fields of an item must go by key, not by neighbouring places in the list.
QList<CampoConfig> Campos_Aba_Boletos()
{
    QList<CampoConfig> campos;
    posicoes(campos, "Boletos", kBoleto31, 1);
    posicoes(campos, "Fatura", kFatura24, 1);
    posicoes(campos, "Boletos", kBoleto31, 2);
    posicoes(campos, "Fatura", kFatura24, 2);
    campos << texto("Fatura-NomeEmitente", "C_FaturaEmiteNome", "Nome emitente", kAba, 50, kEmitente)
           << maiusculo(texto("Boletos-EspecieDocTexto", "C_EspDocTexto", "Espécie Doc (texto)", kAba, 7, kBoleto))
           << maiusculo(texto("Boletos-AceiteTexto", "C_AceiteTexto", "Aceite (texto)", kAba, 3, kBoleto));
    impressoes(campos, "Boletos", kBoleto31);
    CampoConfig tamanho = texto("Boletos-TamanhoBoleta", "C_TamanhoBoleta", "Tamanho Boleta (Qtde Linhas)", kAba, 0,
        "Boleto> Tamanho ", "0");
    campos << tamanho;
    // These keys are already in upper case, the form textoSeVazio looks up.
    campos << textoBoleto("BOLETOS-T_LOCALPAGAMENTO", "PAGAVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    for (const char* memo : { "BOLETOS-T_MEMO1", "BOLETOS-T_MEMO2", "BOLETOS-T_MEMO3", "BOLETOS-T_MEMO4",
             "BOLETOS-T_MEMO5", "BOLETOS-T_MEMO6" })
        campos << textoBoleto(memo, "");
    impressoes(campos, "Fatura", kFatura24);
    return campos;
}

// Returns the given number of identical ruler lines. Zero or a negative count gives an empty list,
// since the loop does not run.
QStringList Linhas_Pagina_Teste_Boleto(int linhas)
{
    // The ten digits are appended 14 times, giving 140 characters, and the excess is then cut to
    // 137. The digit at column n is thus the last digit of n: column 10 shows 0 and column 137
    // shows 7, so a printed position can be read straight off the paper.
    QString regua;
    while (regua.size() < 137)
        regua += QStringLiteral("1234567890");
    regua.truncate(137);
    QStringList pagina;
    for (int i = 0; i < linhas; ++i)
        pagina << regua;
    return pagina;
}

// The fixed Windows path goes through caminhoLocal, so callers should use the returned path and
// not repeat the literal.
QString Arquivo_Pagina_Teste_Boleto()
{
    return plataforma::caminhoLocal(QStringLiteral("C:\\PELLURIX\\_Spool_13.txt"));
}

// Saves the ruler page and returns true only when the file was opened, fully written and
// committed. A count of zero still succeeds and leaves an empty file.
bool Grava_Pagina_Teste_Boleto(int linhas, const QString& arquivo)
{
    // Line ends are added by hand as CR LF because the file is opened without text translation.
    // Two lines make 2 x (137 + 2) = 278 bytes on any platform.
    QString conteudo;
    for (const QString& l : Linhas_Pagina_Teste_Boleto(linhas))
        conteudo += l + QStringLiteral("\r\n");
    // The folder is created first, as QSaveFile does not create it. If that fails, the open below
    // fails too and the function returns false.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    const QByteArray bytes = conteudo.toLatin1();
    // The order matters: commit() is reached only after a complete write, and it is what puts the
    // new content in place of the target. When an earlier step fails, a file already there keeps
    // its old content.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace pellurix
