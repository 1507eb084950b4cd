/*
 * Builds the list of fields for the tab "NFS-e", with the readers that turn a stored value into
 * what the tab shows and the writers that turn it back. For the service, the CNAE and the NBS, a
 * reader looks the stored code up in a text file and shows the whole entry, and a writer cuts the
 * entry back to its leading characters. Fields chosen by position have readers of their own, which
 * settle blank and unusable values. Ajusta_Carga_Aba_NFSe needs the tab already filled, since it
 * works from the shown service and CNAE.
 */
#include "config/AbasNotas.h"

#include "config/DeclaracaoCampos.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/CidadesCnae.h"

#include <QFile>
#include <QTextStream>

// The tab "NFS-e": environment, series, the municipal web service's credentials, the service classification
// (LC 116 services, CNAE, NBS), the municipal tax code, the regime, the ISS rate and the withholdings (block 6).
namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaNFSe = "NFS-e";
constexpr const char* kRetencoes = " Percentuais Padrão para Retenções ";

constexpr const char* kListaLC116 = "ServicosLC116.txt";
constexpr const char* kListaCNAE = "CNAE.txt";
constexpr const char* kListaNBS = "NBS.txt";

// sPastaSistema is joined with nothing in between, so it has to end with its own separator. The
// result keeps the backslash form; callers pass it through plataforma::caminhoLocal before they
// open or show it.
QString pastaListas()
{
    return sessao().sPastaSistema + QStringLiteral("Dados\\");
}

// One entry a line, as the official list publishes it.
QStringList lerLista(const char* nome)
{
    QFile arquivo(plataforma::caminhoLocal(pastaListas() + QLatin1String(nome)));
    // A list that can't be opened counts as an empty one, and entradaDoCodigo then falls back to
    // the bare code.
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList linhas;
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        // Blank lines are dropped, but a kept line goes in untrimmed.
        if (!linha.trimmed().isEmpty())
            linhas << linha;
    }
    return linhas;
}

// The first entry that holds the code followed by a blank; a code the list lacks (or an installation without
// the list) shows as it is stored, so the save writes it back; none for a blank code.
QString entradaDoCodigo(const QStringList& lista, const QString& codigo)
{
    const QString v = codigo.trimmed();
    if (v.isEmpty())
        return {};
    // The added blank keeps a short code from matching the start of a longer one: "14.0" doesn't
    // match "14.01 ...", while "14.01" does. When several entries hold the text, the order of the
    // file decides.
    for (const QString& entrada : lista)
        if (entrada.contains(v + QLatin1Char(' ')))
            return entrada;
    return v;
}

QString lerServico(const QString& armazenado, const CampoConfig&)
{
    // "01" is the first group's code: it leaves the choice clear.
    if (armazenado.trimmed() == QLatin1String("01"))
        return {};
    // The list file is read again at each call; nothing is kept between calls.
    return entradaDoCodigo(Lista_Servicos_LC116(), armazenado);
}
QString lerCNAE(const QString& armazenado, const CampoConfig&)
{
    return entradaDoCodigo(Lista_CNAE(), armazenado);
}
QString lerNBS(const QString& armazenado, const CampoConfig&)
{
    return entradaDoCodigo(Lista_NBS(), armazenado);
}
// An entry picked from the list and a code typed by hand take the same path. With tamanho 6,
// "14.01 Lubrificação" gives "14.01 " and then "14.01"; a typed "14.01" is shorter than 6 and
// comes through whole.
QString gravarInicio(const QString& mostrado, int tamanho)
{
    return mostrado.left(tamanho).trimmed();
}
QString gravarServico(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return Ramo_Servico_Mostrado(mostrado);
}
QString gravarCNAE(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Nine characters hold a punctuated CNAE such as "6201-5/01" as well as the 7 plain digits.
    return gravarInicio(mostrado, 9);
}
QString gravarNBS(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Twelve characters hold the 9 digits of an NBS code with its three dots, as in
    // "1.1502.10.00".
    return gravarInicio(mostrado, 12);
}

QString lerAparado(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed();
}

// A stored "0" shows position 0, Produção. Anything else, blank included, shows position 1,
// Homologação, so an unset value doesn't pick the live environment.
QString lerAmbienteAbaNFSe(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

// A non-blank value n chooses position n (a blank one, the fallback).
QString lerPosicaoN(const QString& armazenado, const CampoConfig& campo)
{
    const QString v = armazenado.trimmed();
    if (v.isEmpty())
        return QString::number(campo.indiceOutro);
    bool ok = false;
    const int n = v.toInt(&ok);
    // Text that isn't a number, a negative number or one past the last item gives campo.padrao,
    // not indiceOutro. With the seven regimes, "6" is kept and "7" is refused.
    return ok && n >= 0 && n < campo.itens.size() ? QString::number(n) : campo.padrao;
}

// mostrado is the chosen position, and what gets stored is the first character of that item's
// caption. Position 5 of the regime stores the "5" of "5 - Microempresário Individual (MEI)",
// which lerPosicaoN later takes as a position again. The round trip holds as long as each caption
// starts with its own one-digit position. A position outside the list stores an empty text.
QString gravarPrimeiroCaractere(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    const int p = mostrado.toInt();
    return p >= 0 && p < campo.itens.size() ? campo.itens[p].left(1) : QString();
}

CampoConfig aparado(CampoConfig c)
{
    // A reader set earlier stays; trimming is added just where there is none.
    if (!c.aoLer)
        c.aoLer = lerAparado;
    return c;
}

CampoConfig segredo(const char* chave, const char* controle, const char* legenda)
{
    CampoConfig c = texto(chave, controle, legenda, kAbaAbaNFSe, 0, " WebService ");
    c.tipo = Controle::Segredo;
    return c;
}
} // namespace

QStringList Lista_Servicos_LC116()
{
    return lerLista(kListaLC116);
}
QStringList Lista_CNAE()
{
    return lerLista(kListaCNAE);
}
QStringList Lista_NBS()
{
    return lerLista(kListaNBS);
}

// An empty result means that the three files exist. Existence is the whole test: a file that is
// there but holds no entries isn't reported.
QString Aviso_Listas_Servicos_Ausentes()
{
    QStringList faltam;
    for (const char* arquivo : { kListaLC116, kListaCNAE, kListaNBS })
        if (!QFile::exists(plataforma::caminhoLocal(pastaListas() + QLatin1String(arquivo))))
            faltam << QLatin1String(arquivo);
    if (faltam.isEmpty())
        return {};
    // Both values go in through one arg call, so a "%2" inside the folder's name isn't taken for a
    // placeholder.
    return QStringLiteral("As listas de serviços (LC 116), CNAE e NBS são lidas da pasta %1 desta instalação, onde "
                          "falta(m): %2. Sem elas os códigos podem ser digitados: CNAE com 7 dígitos, item da LC 116 "
                          "como 14.01 e NBS com 9 dígitos.")
        .arg(plataforma::caminhoLocal(pastaListas()), faltam.join(QStringLiteral(", ")));
}

// gravarServico stores through this function, so a caller elsewhere gets the very code that the
// save writes.
QString Ramo_Servico_Mostrado(const QString& mostrado)
{
    return gravarInicio(mostrado, 6);
}

// Where com is given two functions, the first is the reader and the second the writer. The
// environment and the salon choice name a reader alone.
QList<CampoConfig> Campos_Aba_NFSe()
{
    QList<CampoConfig> c;
    CampoConfig servico = naAba("OS-RAMO_SERVICO", "cbRamoServico", "", Controle::ListaEditavel, kAbaAbaNFSe,
        " Código do Serviço (LC 116) Prestado Pela Empresa ");
    c << com(servico, lerServico, gravarServico);
    c << com(naAba("OS-CNAE", "cbCNAE", "", Controle::ListaEditavel, kAbaAbaNFSe, " Código CNAE Atividade Serviço "), lerCNAE,
        gravarCNAE);
    c << com(lista("NFSE_AMBIENTE", "cbAmbienteNFSe", "Ambiente NFS-e", kAbaAbaNFSe, { "Produção", "Homologação" }, "", 1),
        lerAmbienteAbaNFSe);
    c << aparado(texto("NFSE_SERIE", "edSerieNFSe", "Série Utilizada", kAbaAbaNFSe));
    c << aparado(texto("NFSE_NR_INICIAL", "edNrNFSInicial", "Nr. RPS Inicial", kAbaAbaNFSe, 10));
    c << segredo("NFSE_WS_SENHA", "edtSenhaWeb", "Senha");
    c << aparado(texto("NFSE_WS_USER", "edtUserWeb", "Usuário", kAbaAbaNFSe, 0, " WebService "));
    c << segredo("NFSE_WS_FRASE_SEC", "edtFraseSecWeb", "Frase Secreta");
    c << segredo("NFSE_WS_CHAVE_ACESSO", "edtChaveAcessoWeb", "Chave de Acesso");
    c << segredo("NFSE_WS_CHAVE_AUTORIZ", "edtChaveAutorizWeb", "Chave de Autorização");
    c << com(naAba("NFSE_NBS", "cbNBS", "", Controle::ListaEditavel, kAbaAbaNFSe,
                 " Código NBS - Nomenclatura Brasileira de Serviços "),
        lerNBS, gravarNBS);
    CampoConfig regime = lista("NFSE_REGIME", "cbRegime", "Regime Especial Tributação", kAbaAbaNFSe,
        { "0 - Não Informado", "1 - Microempresa Municipal", "2 - Estimativa", "3 - Sociedade de Profissionais",
            "4 - Cooperativa", "5 - Microempresário Individual (MEI)",
            "6 - Microempresa ou Empresa de Pequeno Porte (ME EPP) " },
        "", 6);
    // lerPosicaoN returns this for a blank value: position 6, the last of the seven captions.
    regime.indiceOutro = 6;
    c << com(regime, lerPosicaoN, gravarPrimeiroCaractere);
    c << com(texto("NFSE_ALIQ", "edISS", "Aliq. ISS %", kAbaAbaNFSe), lerAparado, Gravar_Aparado);
    c << codigos(lista("NFSE_INCENT_CULT", "rgIncent", "  Incentivador Cultural  ", kAbaAbaNFSe, { "Sim", "Não" }, "", 1),
        { "S", "N" }, 1, "N");
    CampoConfig salao = lista("NFSE_DEDUZIR_COTA_PARCEIRO", "rgSalaoParceiro", "  Salão-Parceiro  ", kAbaAbaNFSe,
        { "Deduzir a Cota-Parte no campo \"Deduções da Base de Cálculo do ISS\"",
            "Deduzir a Cota-Parte diretamente na Base de Cálculo do ISS",
            "NÃO deduzir a Cota-Parte (Base de Cálculo e Valor Integrais do ISS)" },
        "", 2);
    // A blank value shows position 0, the first caption. The 2 given to lista is a separate
    // setting, which lerPosicaoN doesn't use for blanks.
    salao.indiceOutro = 0;
    c << com(salao, lerPosicaoN);
    c << aparado(texto("NFSE_COD_TRIB_MUN", "edCodTribMun", "", kAbaAbaNFSe, 20, " Código Tributação Município "));
    c << aparado(texto("NFSE_TIMEOUT", "edTimeout", "Time Out ", kAbaAbaNFSe));
    // The withholdings differ by key, control and caption alone; limit, group, reader and writer
    // are shared, so a new one needs just a row here.
    const struct {
        const char *chave, *controle, *legenda;
    } retencoes[] = { { "NFSE_PIS", "edPIS", "PIS:" }, { "NFSE_COFINS", "edCOFINS", "Cofins:" },
        { "NFSE_CSLL", "edCSLL", "CSLL:" }, { "NFSE_INSS", "edINSS", "INSS:" }, { "NFSE_IRRF", "edIRRF", "IRRF:" },
        { "NFSE_OUTRAS", "edOutrasRet", "Outras:" } };
    for (const auto& r : retencoes)
        c << com(texto(r.chave, r.controle, r.legenda, kAbaAbaNFSe, 15, kRetencoes), lerAparado, Gravar_Aparado);
    c << marca("NFSE_FATURAR", "cbNFSeFat", "Faturar duplicatas no ato da emissão da NFS-e", kAbaAbaNFSe, "  Gerais  ");
    c << marca("NFSE_VEND_OBRIGATORIO", "cbObrigarVendedor", "Vendedor/Técnico obrigatório na NFS-e", kAbaAbaNFSe, "  Gerais  ");
    c << marca("NFSE_ZERAR_VALOR_ISS", "cbValorISSZerado",
        "TMP - Informar Valor do ISS sempre 0,00 no XML (independente da aliq do ISS)", kAbaAbaNFSe, " Configurações Temporárias ");
    c << marca("NFSE_ZERAR_ALIQ_ISS", "cbAliqISSZerada",
        "TMP - Informar Aliq ISS sempre 0,00 no XML (independente da aliq configurada aqui)", kAbaAbaNFSe,
        " Configurações Temporárias ");
    return c;
}

void Ajusta_Carga_Aba_NFSe(ValoresTela& tela)
{
    // The municipal tax code follows the CNAE and the service while none is stored.
    const QString cnae = tela.valor(QStringLiteral("cbCNAE"));
    const QString servico = tela.valor(QStringLiteral("cbRamoServico"));
    // A tax code made of blanks counts as none, and one already present is left alone. Without
    // both the CNAE and the service there is nothing to look up.
    if (!cnae.isEmpty() && !servico.isEmpty() && tela.valor(QStringLiteral("edCodTribMun")).trimmed().isEmpty()) {
        QString codigo;
        // The tab holds whole entries, so the codes are cut out again: "14.01 Lubrificação" gives
        // "14.01" from its first 5 characters.
        Codigo_Tributacao_Municipal(cnae.left(9).trimmed(), servico.left(5).trimmed(), codigo);
        tela.definir(QStringLiteral("edCodTribMun"), codigo);
    }
}

} // namespace pellurix
