/*
 * Declares the settings of the "NF" tab as a list of fields, each tying a stored key to a screen
 * control and, where the stored form differs from the shown one, to reading and writing
 * converters. Some writing converters also write an INI file on the way. Ajusta_Carga_Aba_NF works
 * on a screen already loaded and fills what one key alone cannot give: the memo, the regime
 * defaults and the workstation's SSL type. Verifica_Aba_NF checks the screen and returns the first
 * refusal. The remaining functions build the state list and two printer test reports.
 */
#include "config/AbasNotas.h"

#include "config/DeclaracaoCampos.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/ini/ArquivoIni.h"

// The tab "NF": the printed invoice, the complementary text of every invoice, the NF-e web service, the
// certificate, the tax regime, the technical responsible and the exchange folders (block 4).
namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaNF = "NF";
constexpr const char* kNF = "Nota Fiscal";
constexpr const char* kNFe = "Nota Fiscal Eletrônica";
constexpr const char* kManager = "Manager";
// Length of one stored piece of the memo, so Obs1 to Obs4 together take its first 4,000
// characters. The load joins the pieces as they come and does not depend on this length.
constexpr int kPedaco = 1000;

// "S" means that Obs1 to Obs4 hold consecutive pieces of one text. With any other value the load
// treats Obs1 to Obs7 as seven separate lines.
const QString kFlagConvertido = QStringLiteral("NFE_JA_CONVERTEU_INF_COMP");

// A blank rate is shown as 5; a filled one is returned as stored, spaces included.
QString lerBrancoComoCinco(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed().isEmpty() ? QStringLiteral("5") : armazenado;
}

QString lerAparado(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed();
}

// "0" is production; any other value, homologation.
QString lerAmbiente(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

// Only the exact word in capitals gives position 1. Blank or any other text gives 0, the
// synchronous entry.
QString lerSincronia(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("ASSINCRONO") ? QStringLiteral("1") : QStringLiteral("0");
}

// The spaces go before the lookup, so a padded code reaches Ler_Codigo in the same form as a clean
// one.
QString lerCodigoAparado(const QString& armazenado, const CampoConfig& campo)
{
    return Ler_Codigo(armazenado.trimmed(), campo);
}

// The regime is stored from 1 while list positions start at 0, so "3" is shown as position 2.
// Blank, text that is not a number, "0" or "4" gives "-1", no choice, which Verifica_Aba_NF
// refuses.
QString lerCRT(const QString& armazenado, const CampoConfig& campo)
{
    const QString v = armazenado.trimmed();
    if (v.isEmpty())
        return QStringLiteral("-1");
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n >= 1 && n <= campo.itens.size() ? QString::number(n - 1) : QStringLiteral("-1");
}

// Compared in capitals; an unknown type is shown as "ckFile" (the load notes it).
QString lerTipoCertificado(const QString& armazenado, const CampoConfig& campo)
{
    // The spaces are not removed here, so a padded type does not match. A blank one also falls
    // through to position 1.
    for (int i = 0; i < campo.itens.size(); ++i)
        if (campo.itens[i].toUpper() == armazenado.toUpper())
            return QString::number(i);
    return QStringLiteral("1");
}

// Stores the text of the chosen entry instead of its position: "1" in the certificate list writes
// "ckFile". A position outside the list, such as "-1", returns a null string and never indexes the
// list.
QString gravarTexto(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    const int p = mostrado.toInt();
    return p >= 0 && p < campo.itens.size() ? campo.itens[p] : QString();
}

// For a key whose meaning is the opposite of its tick box. Stored "N" shows the box ticked; any
// other value, blank included, shows it unticked.
QString lerMarcaInvertida(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N");
}

// The reverse of lerMarcaInvertida: a ticked box writes "N" and anything else writes "S". The two
// must change together, or a save followed by a load would flip the box.
QString gravarMarcaInvertida(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
}

// The tick is stored as 1 or 0 instead of S or N. The text is compared without trimming, so only
// an exact "1" counts as ticked.
QString lerUmZero(const QString& armazenado, const CampoConfig&)
{
    return armazenado == QLatin1String("1") ? QStringLiteral("S") : QStringLiteral("N");
}

QString gravarUmZero(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("0");
}

// Turns the stored abbreviation into its index in the state table. That index is also the list
// position, because Lista_UF_Destino builds its rows from the same indexes.
QString lerUF(const QString& armazenado, const CampoConfig&)
{
    return QString::number(Indice_UF(armazenado.trimmed()));
}

// Goes back from the position to the abbreviation, so only the abbreviation is stored and not the
// long row the list shows.
QString gravarUF(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return UF_Por_Indice(mostrado.toInt());
}

// The complementary text in pieces of 1,000 characters: piece n of the memo.
QString pedaco(const ValoresTela& tela, int n)
{
    // The text comes from the memo on the screen and not from the field being written, because
    // Obs2 to Obs4 have no control of their own.
    return Pedaco_Texto_Complementar(tela.valor(QStringLiteral("memoInfo")), n);
}
// A writing converter is not told which piece it serves, so there is one small function per key.
// Counting from 0, Obs1 takes characters 0 to 999, Obs2 1,000 to 1,999, Obs3 2,000 to 2,999 and
// Obs4 3,000 to 3,999.
QString gravarObs1(const QString&, const CampoConfig&, const ValoresTela& tela)
{
    return pedaco(tela, 0);
}
QString gravarObs2(const QString&, const CampoConfig&, const ValoresTela& tela)
{
    return pedaco(tela, 1);
}
QString gravarObs3(const QString&, const CampoConfig&, const ValoresTela& tela)
{
    return pedaco(tela, 2);
}
QString gravarObs4(const QString&, const CampoConfig&, const ValoresTela& tela)
{
    return pedaco(tela, 3);
}
// The older line storage is emptied once the pieces take over.
QString gravarVazio(const QString&, const CampoConfig&, const ValoresTela&)
{
    // Empty but not null: the null string is what gravarSSLType returns to leave CONFIG alone,
    // while here the old content has to be replaced.
    return QStringLiteral("");
}
// Sets the flag on each save, whatever it was before. It belongs with the pieces: without it the
// next load would take them for lines and put a line break at each 1,000-character cut.
QString gravarS(const QString&, const CampoConfig&, const ValoresTela&)
{
    return QStringLiteral("S");
}

// The logo also names the file the DANFE of the exchange folders prints with.
QString gravarLogo(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // The folder comes first because the INI of the next call lies inside it.
    plataforma::criarPastas(sessao().sPastaSistema + QStringLiteral("NFe\\Log20"));
    Grava_Config_Ini(sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XML_NFE_A_Imprimir.ini"),
        QStringLiteral("ARQUIVO"), QStringLiteral("CAMINHO_NOME_LOGO_MARCA_NFE"), mostrado);
    // The path itself goes back unchanged, so CONFIG and the INI hold the same logo.
    return mostrado;
}

// The workstation's protocol, written to its INI in the block's order; nothing goes to CONFIG.
QString gravarSSLType(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Ajusta_Carga_Aba_NF reads this same file, section and key back. The three names must stay
    // equal in both places, or the choice would seem lost at the next load.
    Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE"), mostrado);
    return {};
}

// A list whose entry texts are also its stored codes. Rewording an entry therefore changes what is
// stored, and values saved earlier would no longer match it.
CampoConfig listaTextos(const char* chave, const char* controle, const char* legenda,
    std::initializer_list<const char*> itens, const char* grupo, int padrao)
{
    CampoConfig c = lista(chave, controle, legenda, kAbaAbaNF, itens, grupo, padrao);
    return codigos(c, itens, padrao);
}
} // namespace

// Pieces are counted from 0, and the last one is shorter when the text ends inside it. A text of
// 1,500 characters gives 1,000 for n = 0 and 500 for n = 1.
QString Pedaco_Texto_Complementar(const QString& texto, int n)
{
    return texto.mid(n * kPedaco, kPedaco);
}

// Builds 28 rows: index 0 for abroad, then the states. The order has to stay that of the state
// table, since lerUF and gravarUF exchange positions of this list with indexes of that table.
QStringList Lista_UF_Destino()
{
    QStringList itens;
    for (int i = 0; i < 28; ++i) {
        const QString uf = UF_Por_Indice(i);
        // Index 0 gets a fixed name in place of a state name. The others are put in capitals to
        // match it.
        const QString nome = i == 0 ? QStringLiteral("EXTERIOR") : Nome_Estado_UF(uf).toUpper();
        // Each row is the name padded to 20 characters, the abbreviation, the IBGE code and the
        // row number counted from 1, aligned to two places and followed by "s". The first row ends
        // in " 1s" and the last in "28s". Padding does not cut, so a longer name would push its
        // columns to the right.
        itens << nome.leftJustified(20, QLatin1Char(' ')) + QLatin1Char('|') + uf + QLatin1Char('|')
                + Codigo_IBGE_Por_Indice_UF(i) + QLatin1Char('|') + QString::number(i + 1).rightJustified(2) + u's';
    }
    return itens;
}

const QStringList& Tipos_SSL_Estacao()
{
    // Built once, at the first call, so the reference returned stays valid for later callers. The
    // load puts the INI text straight into the control, so these entries are texts and not
    // positions.
    static const QStringList tipos { QStringLiteral("LT_all"), QStringLiteral("LT_SSLv2"), QStringLiteral("LT_SSLv3"),
        QStringLiteral("LT_TLSv1"), QStringLiteral("LT_TLSv1_1"), QStringLiteral("LT_TLSv1_2"), QStringLiteral("LT_SSHv2") };
    return tipos;
}

// Only the text of the notice. The list CB_TipoSincroniaNFe is still declared, read and stored as
// a setting.
QString Aviso_Sincronia_Lote_Unico()
{
    return QStringLiteral("Este sistema envia uma nota por lote, e a SEFAZ só aceita o lote de uma nota com resposta "
                          "síncrona: toda nota é enviada como SINCRONO, qualquer que seja esta escolha.");
}

QList<CampoConfig> Campos_Aba_NF()
{
    // In com the reading converter comes first and the writing one second; nullptr supplies no
    // converter for that direction.
    QList<CampoConfig> c;
    c << com(texto("Nota_Fiscal-Quant_Itens", "C_QuantItens", "Nr de ítens formulário de NF", kAbaAbaNF, 2, kNF, "1"),
        Ler_Ou_Padrao);
    c << marca("Nota_Fiscal-Alterar_Valor", "C_AltValorNF", "Alterar o valor de venda do produto no ato da NF", kAbaAbaNF, kNF);
    c << marca("Nota_Fiscal-Baixar_Estoque", "C_BaixarEstNF", "Baixar estoque após emitir NF", kAbaAbaNF, kNF);
    c << marca("Nota_Fiscal-Nota_Fatura", "C_NotaFatura", "Nota fiscal com fatura", kAbaAbaNF, kNF);
    c << marca("Nota_Fiscal-PesoAutomatico", "CB_CalcPesoNF", "Calcular peso bruto/liq. automáticamente", kAbaAbaNF, kNF);
    c << lista("Nota_Fiscal-EspacamentoNF", "C_EspacamentoNF", "Espaçamento para NF não eletrônica",
        kAbaAbaNF, { "6 Linhas por polegada", "8 Linhas por polegada" }, kNF, 0);
    // The memo is shown from the stored pieces (or the older lines) by the load; it writes four pieces.
    CampoConfig memo = texto("Nota_Fiscal-Obs1", "memoInfo", "Informações Complementares", kAbaAbaNF, 0, kNF);
    // The list stores a copy of the field, so the type and the converters are set before it is
    // added. Changes made to memo afterwards would not reach the list.
    memo.tipo = Controle::Memo;
    // Shown blank on purpose: Obs1 alone is only the first piece or the first line.
    // Ajusta_Carga_Aba_NF puts the whole text in later.
    memo.aoLer = [](const QString&, const CampoConfig&) { return QString(); };
    memo.aoGravar = gravarObs1;
    c << memo;
    // These keys have no control; their converters take the value from the memo or return a
    // constant. Together with Obs1 they rewrite the storage: four pieces, three emptied lines and
    // the flag that tells the load how to read them.
    c << calculado("Nota_Fiscal-Obs2", gravarObs2);
    c << calculado("Nota_Fiscal-Obs3", gravarObs3);
    c << calculado("Nota_Fiscal-Obs4", gravarObs4);
    c << calculado("Nota_Fiscal-Obs5", gravarVazio);
    c << calculado("Nota_Fiscal-Obs6", gravarVazio);
    c << calculado("Nota_Fiscal-Obs7", gravarVazio);
    c << calculado("NFE_JA_CONVERTEU_INF_COMP", gravarS);
    c << texto("Nota_Fiscal-SerieNF", "C_SerieNF", "Série Utilizada", kAbaAbaNF, 0, kNF);
    c << com(texto("Nota_Fiscal-Aliquota_ISSQN", "C_Aliq_ISSQN", "Alíquota ISSQN", kAbaAbaNF, 0, kNF), lerBrancoComoCinco);
    c << com(texto("Nota_Fiscal-TamanhoPagina", "C_TamanhoPagina", "Tamanho da página (em linhas)", kAbaAbaNF, 3, kNF),
        nullptr, Gravar_Aparado);
    c << texto("Nota_Fiscal-ModeloNF", "C_ModeloNF", "Modelo NF", kAbaAbaNF, 0, kNF);
    // This key and the next carry two prefixes. The spelling is part of the stored name, so a
    // tidier one would no longer find the values already saved.
    c << com(texto("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS", "C_UltNrNF", "Última NF impressa produto", kAbaAbaNF, 12, kNF),
        nullptr, Gravar_Aparado);
    c << com(texto("Nota_Fiscal-NOTA_FISCAL-ULTIMA_NF_IMPR_SERV", "C_UltNrNF_Serv", "Última NF impressa serviço", kAbaAbaNF,
                 12, kNF),
        nullptr, Gravar_Aparado);
    c << lista("Nota_Fiscal-OrdemImpressao", "C_OrdemImpressaoNF", "Ordem impressão dos ítens", kAbaAbaNF,
        { "Ordem lançamento", "Código produto" }, kNF, 0);

    // Web service and general settings. The environment starts on homologation, so "-1" is never stored.
    c << com(lista("Nota_Fiscal_Eletronica_Ambiente", "C_Ambiente", "Ambiente NFe:", kAbaAbaNF, { "Produção", "Homologação" },
                 kNFe, 1),
        lerAmbiente);
    // The word is stored and the position is shown. The codes must keep the order lerSincronia
    // assumes: 0 for SINCRONO, 1 for ASSINCRONO.
    c << com(codigos(lista("NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA", "CB_TipoSincroniaNFe", "Tipo de Sincronia no envio",
                         kAbaAbaNF, { "SINCRONO", "ASSINCRONO" }, kNFe),
                 { "SINCRONO", "ASSINCRONO" }, 0, "SINCRONO"),
        lerSincronia);
    c << marca("Nota_Fiscal_Eletronica_Habilitada", "NfeHabilitada", "Habilitar Nota Fiscal Eletrônica", kAbaAbaNF, kNFe);
    c << com(texto("Nota_Fiscal_Eletronica_Logo", "C_LogoMarca", "Logomarca da empresa:", kAbaAbaNF, 0, kNFe), nullptr,
        gravarLogo);
    c << com(listaTextos("Nota_Fiscal_Eletronica_FormaEmissao", "C_FormaEmissao", "Modo de operação de envio da NFe",
                 { "Normal on-line", "Contingencia off-line", "Contingencia SCAN" }, kNFe, 0),
        lerCodigoAparado);
    CampoConfig uf = lista("Nota_Fiscal_Eletronica_UfDestino", "C_UfDestino", "Selecione UF do emitente da NFe :", kAbaAbaNF,
        {}, kNFe);
    // The rows are computed, so they cannot go in the literal list above and are set before the
    // field is added.
    uf.itens = Lista_UF_Destino();
    c << com(uf, lerUF, gravarUF);
    c << oculto(marca("NOTA_FISCAL_ELETRONICA_CONTROLAR_CST_PIS_COFINS_POR_CFOP", "Check_CONTROLAR_CST_PIS_COFINS_POR_CFOP",
        "Controlar CST do PIS/COFINS por CFOP (Na NF-e / NFC-e)", kAbaAbaNF, kNFe));
    c << marca("NFE_NUNCA_ENVIAR_COD_BARRAS", "C_Nunca_Enviar_CodBarras_SEFAZ",
        "Nunca Enviar Código de Barras do produto para SEFAZ", kAbaAbaNF, kNFe);
    c << marca("NFE_SUGERIR_CIDADE_DF_GO", "chkSugerirCidade", "Sugerir Cidade para emitentes DF e GO", kAbaAbaNF, kNFe);
    c << marca("IMPORTACAO_XML_PESQUISA_POR_CODIGO", "chkConciliarCodProd",
        "Conciliar importação de XML pelo código do Produto", kAbaAbaNF, kNFe);
    c << marca("NFE_NAO_IMPRIMIR_TRANSP", "cbImpTransp", "Imprimir no DANFE a Placa, UF da Placa e RNTC do transportador",
        kAbaAbaNF, kNFe);
    c << marca("NFE_USAR_RETENCAO", "cbRetNF", "Exibir campos para Retenção de INSS, ISS e Técnica", kAbaAbaNF, kNFe);
    c << marca("NFE_USAR_NF_ANTIGA", "cbAssistenteNFe", "Liberar NF-e Anterior (Antes do Assistente)", kAbaAbaNF, kNFe);
    // Entries and codes run in parallel, so a new entry needs its code at the same position:
    // position 0 goes with "-02:00" and position 1 with "-03:00".
    CampoConfig fuso = codigos(lista("Nota_Fiscal_Eletronica_Fuso", "CB_Fuso", "Fuso Horário", kAbaAbaNF,
                                   { "DF,GO  (-02:00)  (no  horário de verão )", "DF,GO  (-03:00)  (sem horário de verão)",
                                       "AUTOMATICO" },
                                   kNFe),
        { "-02:00", "-03:00", "" }, 2, "-03:00");
    c << fuso;
    // Declared like the other fields so that the save reaches gravarSSLType, although its value
    // lives in the workstation's INI.
    CampoConfig ssl = naAba("SSLTYPE", "cbSSLType", "SSLType", Controle::ListaEditavel, kAbaAbaNF, kNFe);
    ssl.itens = Tipos_SSL_Estacao();
    ssl.aoGravar = gravarSSLType;
    c << ssl;
    // The default is -1, so a regime is not assumed: Verifica_Aba_NF refuses the screen until one
    // is chosen.
    c << com(codigos(lista("Nota_Fiscal_Eletronica_CRT", "CB_CRT", "CRT",
                         kAbaAbaNF,
                         { "1 - Simples Nacional", "2 - Simples Nacional - excesso de sublimite da receita bruta",
                             "3 - Regime Normal" },
                         kNFe),
                 { "1", "2", "3" }, -1),
        lerCRT);
    // The load keeps its own list of these five names in capitals. A new type has to be added in
    // both places, or its users would get the notice about an unknown type.
    c << com(listaTextos("Nota_Fiscal_Eletronica_TIPO_CERTIF", "CB_TipoCertificadoDigital", "Tipo de Certificado Digital",
                 { "ckActiveDirectory", "ckFile", "ckLocalMachine", "ckMemory", "ckSmartCard" }, kNFe, -1),
        lerTipoCertificado, gravarTexto);
    c << texto("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples", "C_Aliquota_do_Mes_EPP_Simples",
        "Alíquota do Mês (Simples)", kAbaAbaNF, 0, kNFe);

    // The exchange folders differ only in key, control and caption, so a new one needs just a row
    // here.
    const struct {
        const char *chave, *controle, *legenda;
    } pastas[] = {
        { "NFe_Pasta_Envia_Manager", "C_Pasta_Envia_Manager", "Pasta Envia Manager" },
        { "NFe_Pasta_Envia_Manager_UltimoQuo", "C_Pasta_Envia_Manager_UltimoQuo", "Pasta Envia Manager (UltimoQuo)" },
        { "NFe_Pasta_Envia_Manager_Retorno", "C_Pasta_Envia_Manager_Retorno", "Pasta Envia Manager (Retorno)" },
        { "NFe_Pasta_Imprime_Manager", "C_Pasta_Imprime_Manager", "Pasta Imprime Manager" },
        { "NFe_Pasta_Imprime_Manager_UltimoQuo", "C_Pasta_Imprime_Manager_UltimoQuo", "Pasta Imprime Manager (UltimoQuo)" },
        { "NFe_Pasta_Imprime_Manager_Retorno", "C_Pasta_Imprime_Manager_Retorno", "Pasta Imprime Manager (Retorno)" },
        { "NFe_Pasta_Importa_Manager", "C_Pasta_Importa_Manager", "Pasta Importa Manager" },
        { "NFe_Pasta_Importa_Manager_Retorno", "C_Pasta_Importa_Manager_Retorno", "Pasta Importa Manager (Retorno)" },
        { "NFe_Pasta_XmlDestinatario_Manager", "C_Pasta_XmlDestinatario_Manager", "Pasta XmlDestinatario Manager" },
    };
    for (const auto& p : pastas)
        c << texto(p.chave, p.controle, p.legenda, kAbaAbaNF, 0, kManager);
    CampoConfig senha = texto("Nota_Fiscal_Eletronica_Senha_Certificado", "edtSenhaCertificado", "Senha Cert.", kAbaAbaNF, 0, kNFe);
    senha.tipo = Controle::Segredo;
    c << senha;
    c << texto("NOTA_FISCAL_CNPJ_CONTABILIDADE", "C_CNPJ_Contabilidade", "CNPJ Contabilidade:", kAbaAbaNF, 14, kNFe);

    // The key says "without" and the caption says "calculate", hence the inverted converters: a
    // ticked box stores "N".
    c << com(marca("NFE_SIMPLES_SEM_DIFAL", "C_Simples_Sem_DIFAL", "Calcular e Destacar DIFAL/FCP", kAbaAbaNF, kNFe),
        lerMarcaInvertida, gravarMarcaInvertida);
    // last() reaches the copy just added. This line must directly follow its field, or another one
    // would receive the default.
    c.last().padrao = QStringLiteral("S");
    c << com(texto("NFE_SIMPLES_PIS_CST_PADRAO", "edPisCofinsSimplesCST", "CST Padrão:", kAbaAbaNF, 0, kNFe), nullptr,
        Gravar_Aparado);
    c << com(texto("NFE_SIMPLES_PIS_ALIQ", "edPisSimplesAliq", "Alíquota PIS:", kAbaAbaNF, 0, kNFe), lerAparado, Gravar_Aparado);
    c << com(texto("NFE_SIMPLES_COFINS_ALIQ", "edCofinsSimplesAliq", "Aliq. COFINS:", kAbaAbaNF, 0, kNFe), lerAparado,
        Gravar_Aparado);
    c << marca("NFE_SIMPLES_PIS_BC_ZERADA", "cbPisCofinsSimplesBC", "Base de Cálculo Zerada", kAbaAbaNF, kNFe);
    c.last().padrao = QStringLiteral("S");
    // Position 0 stores "S" and only warns about the sale; position 1, the default, stores "N" and
    // does not allow it.
    c << codigos(lista("NFE_SIMPLES_PERMITIR_VENDA_ST_FORA", "rgSTInterestadual", " Venda para Fora do Estado com ST ",
                     kAbaAbaNF, { "Avisar, mas permitir vender", "Não permitir vender (Recomendado)" }, kNFe, 1),
        { "S", "N" }, 1, "N");
    c << com(texto("CNPJ_RESPONSAVEL_TECNICO", "edtCNPJ_CSRT", "CNPJ", kAbaAbaNF, 0, kNFe), lerAparado);
    c << texto("NOME_CONTATO_RESPONSAVEL_TECNICO", "edtContato_CSRT", "Contato", kAbaAbaNF, 0, kNFe);
    c << texto("EMAIL_RESPONSAVEL_TECNICO", "edtEmail_CSRT", "Email", kAbaAbaNF, 0, kNFe);
    c << texto("TELEFONE_RESPONSAVEL_TECNICO", "edtTelefone_CSRT", "Telefone", kAbaAbaNF, 0, kNFe);
    c << com(marca("ENVIA_RESPONSAVEL_TECNICO", "chk_CSRT", "Enviar dados do responsável técnico para SEFAZ?", kAbaAbaNF, kNFe),
        lerUmZero, gravarUmZero);
    c << texto("IDCSRT_RESPONSAVEL_TECNICO", "edtID_CSRT", "ID de Segurança (ID CSRT)", kAbaAbaNF, 0, kNFe);
    CampoConfig csrt = texto("CSRT_RESPONSAVEL_TECNICO", "edtCSRT", "Cód. de Segurança (CSRT)", kAbaAbaNF, 0, kNFe);
    csrt.tipo = Controle::Segredo;
    c << csrt;
    c << codigos(lista("NFE_TIPOMERCADORIA", "rgTipoMercadoria", "  Principais Produtos Comercializados  ", kAbaAbaNF,
                     { "Adquiridos de Terceiros", "Venda de Produção Própria", "Serviços" }, kNFe, 0),
        { "T", "P", "S" }, 0, "S");
    // In this list and the next, position 1 is the default: "Truncar", stored as "T".
    c << codigos(lista("NFE_ARRED_TRUNC_ICMS", "gbICMSArredTrunc", " Valor ICMS ", kAbaAbaNF, { "Arredondar", "Truncar" }, kNF, 1),
        { "A", "T" }, 1, "T");
    c << codigos(lista("NFE_ARRED_TRUNC_IPI", "gbIPIArredTrunc", " Valor IPI ", kAbaAbaNF, { "Arredondar", "Truncar" }, kNF, 1),
        { "A", "T" }, 1, "T");
    return c;
}

// Builds a ruler of digits to check columns and page length, and returns the report already
// closed. Compressed print has 137 columns, normal print 80, both at 8 lines per inch.
RelatorioTexto Pagina_Teste_NF(bool comprimida)
{
    ConfiguracaoTexto c;
    c.colunas = comprimida ? 137 : 80;
    c.fontePadrao = comprimida ? TamanhoPadrao::S17cpp : TamanhoPadrao::S10cpp;
    c.linhasPorPolegada = 8;
    // A branch with settings uses its own page length; otherwise 66 lines are assumed for
    // compressed print and 94 for normal.
    c.linhasPorPagina = Existe_Config_Filial() ? Le_Config(QStringLiteral("NUM"), QStringLiteral("Nota_Fiscal-TamanhoPagina")).toInt()
                                               : (comprimida ? 66 : 94);
    // A blank or non-numeric setting converts to 0, and the loop below divides by this number, so
    // zero and negative lengths fall back to the same defaults.
    if (c.linhasPorPagina <= 0)
        c.linhasPorPagina = comprimida ? 66 : 94;
    RelatorioTexto relatorio(c);
    relatorio.abrir();
    const QString digitos = comprimida ? QStringLiteral("0123456789") : QStringLiteral("1234567890");
    // One repetition more than the whole tens, then cut to width: for 137 columns 14 repetitions
    // give 140 digits, for 80 columns 9 give 90.
    const QString linha = digitos.repeated(c.colunas / 10 + 1).left(c.colunas);
    const int linhas = comprimida ? 110 : 94;
    // With 66 lines per page, the 110 compressed lines fill one page and put 44 lines on a second.
    // The test i > 0 avoids a page break before the first line.
    for (int i = 0; i < linhas; ++i) {
        if (i > 0 && i % c.linhasPorPagina == 0)
            relatorio.novaPagina();
        relatorio.imprimir(i % c.linhasPorPagina + 1, 1, linha);
    }
    relatorio.fechar();
    return relatorio;
}

RelatorioTexto Ativacao_8LPP_NF()
{
    ConfiguracaoTexto c;
    c.colunas = 137;
    c.fontePadrao = TamanhoPadrao::S17cpp;
    c.linhasPorPolegada = 8;
    c.linhasPorPagina = 2;
    RelatorioTexto relatorio(c);
    relatorio.abrir();
    for (int i = 1; i <= 3; ++i) {
        if (i == 3)
            relatorio.novaPagina();
        relatorio.imprimir(i == 3 ? 1 : i, 1, QStringLiteral("Teste%1 para ativar impressora em 8LPP").arg(i));
    }
    relatorio.fechar();
    return relatorio;
}

// Needs the fields loaded first: it reads the regime and the Simples values from the screen and
// overwrites the blank memo left by the field's reader.
void Ajusta_Carga_Aba_NF(ValoresTela& tela, QStringList& avisos)
{
    const auto ler = [](const QString& chave) {
        return Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
    };
    // Which storage the branch has. A branch never saved has no flag: its text is in lines. (The flag is
    // not written here: a row written by opening the screen would make a new branch look configured.)
    const QString flag = ler(kFlagConvertido);
    QString memo;
    if (flag == QLatin1String("S")) {
        // The pieces are joined with nothing between them, because the cut may fall in the middle
        // of a word.
        for (int i = 1; i <= 4; ++i)
            memo += ler(QStringLiteral("Nota_Fiscal-Obs") + QString::number(i));
    } else {
        QStringList linhas;
        for (int i = 1; i <= 7; ++i)
            linhas << ler(QStringLiteral("Nota_Fiscal-Obs") + QString::number(i));
        // Blank lines between filled ones stay, while those at either end go: "A", blank, "B" and
        // four blanks give "A", an empty line and "B".
        memo = linhas.join(QLatin1Char('\n')).trimmed();
    }
    tela.definir(QStringLiteral("memoInfo"), memo);
    // Read again from storage because the screen no longer tells: lerTipoCertificado already shows
    // an unknown type as "ckFile". A blank type gives no notice.
    const QString tipo = ler(QStringLiteral("Nota_Fiscal_Eletronica_TIPO_CERTIF"));
    if (!tipo.isEmpty()) {
        bool conhecido = false;
        for (const char* t : { "CKACTIVEDIRECTORY", "CKFILE", "CKLOCALMACHINE", "CKMEMORY", "CKSMARTCARD" })
            conhecido = conhecido || tipo.toUpper() == QLatin1String(t);
        if (!conhecido)
            avisos << QStringLiteral("TIPO DE CERTIFICADO|Verifique se o tipo de certificado está correto (CAMPO NOVO)");
    }
    // The Simples Nacional defaults of a branch on the first regime.
    if (tela.posicao(QStringLiteral("CB_CRT")) == 0) {
        // Only blank fields are filled, so values already stored stay. The defaults are put on the
        // screen here and not written to storage.
        if (tela.valor(QStringLiteral("edPisCofinsSimplesCST")).trimmed().isEmpty())
            tela.definir(QStringLiteral("edPisCofinsSimplesCST"), QStringLiteral("49"));
        for (const char* aliquota : { "edPisSimplesAliq", "edCofinsSimplesAliq" })
            if (tela.valor(QString::fromLatin1(aliquota)).trimmed().isEmpty())
                tela.definir(QString::fromLatin1(aliquota), QStringLiteral("0"));
    }
    tela.definir(QStringLiteral("cbSSLType"),
        Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("SSLTYPE")));
}

// Stops at the first problem and names the tab and control it concerns; an empty optional means
// the tab is accepted.
std::optional<RecusaConfig> Verifica_Aba_NF(const ValoresTela& tela)
{
    if (tela.posicao(QStringLiteral("CB_CRT")) < 0)
        return RecusaConfig { QStringLiteral("Escolha o CRT (regime tributário) da empresa."),
            QStringLiteral("ERRO ABA NF"), QStringLiteral("NF"), QStringLiteral("CB_CRT") };
    // An unknown stored type does not arrive here as a negative position, since its reader answers
    // position 1.
    if (tela.posicao(QStringLiteral("CB_TipoCertificadoDigital")) < 0)
        return RecusaConfig { QStringLiteral("Escolha o tipo de certificado digital."), QStringLiteral("ERRO ABA NF"),
            QStringLiteral("NF"), QStringLiteral("CB_TipoCertificadoDigital") };
    if (tela.valor(QStringLiteral("memoInfo")).contains(QLatin1Char(';')))
        return RecusaConfig { QStringLiteral("As informações complementares não podem conter \";\"."),
            QStringLiteral("ERRO ABA NF"), QStringLiteral("NF"), QStringLiteral("memoInfo") };
    return std::nullopt;
}

} // namespace pellurix
