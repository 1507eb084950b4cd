/*
 * Declares the settings of the "NFC-e" tab and converts between their stored and shown forms. Most
 * fields are stored in CONFIG, but the emission mode, print mode and printer belong to the
 * workstation: their writing converters store nothing, Ajusta_Carga_Aba_NFCe reads them from the
 * local INI and Grava_Estacao_NFCe writes them back. The adjustment has to follow the loading of
 * the fields, because it replaces values on the screen. Verifica_Abas_Notas checks the NF tab and
 * then this one.
 */
#include "config/AbasNotas.h"

#include "config/DeclaracaoCampos.h"
#include "shared/config/Configuracao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/RotinasSistema.h"

// The tab "NFC-e": enabling, environment, series, contingency and its automatic control, the printed layout
// (block 5), and the workstation's way of emitting and printing when an order is concluded.
namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAba = "NFC-e";
constexpr const char* kContingencia = "Controle de Contingência";
constexpr const char* kLayout = "  Layout de Impressão NFC-e  ";

// Only "0" is shown as production, so a blank or damaged value appears as homologation. The NF tab
// has its own copy of this rule and of lerSincronia; a change to one does not reach the other.
QString lerAmbiente(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
}

QString lerSincronia(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("ASSINCRONO") ? QStringLiteral("1") : QStringLiteral("0");
}

// Blank is shown as series 1, so the screen alone cannot tell a stored 1 from a proposed one.
// Ajusta_Carga_Aba_NFCe records the difference.
QString lerSerie(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed().isEmpty() ? QStringLiteral("1") : armazenado;
}

// A field left blank is stored as series 1, the same value lerSerie would show for it.
QString gravarSerie(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado.trimmed().isEmpty() ? QStringLiteral("1") : mostrado;
}

// The digits of the masked field; a blank one is not written.
QString gravarNumeroInicial(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Underscores are the unfilled places of the mask: "12________" becomes "12", and a mask with
    // no digits becomes a null string.
    const QString v = QString(mostrado).remove(QLatin1Char('_')).trimmed();
    return v.isEmpty() ? QString() : v;
}

// With gravarN this fixes the setting: the box loads unticked whatever is stored, and a save
// writes "N" even if the user ticked it.
QString sempreN(const QString&, const CampoConfig&)
{
    return QStringLiteral("N");
}

QString gravarN(const QString&, const CampoConfig&, const ValoresTela&)
{
    return QStringLiteral("N");
}

QString gravarVazio(const QString&, const CampoConfig&, const ValoresTela&)
{
    return QStringLiteral("");
}

// Blank counts as the 80 mm roll, position 0. Any text other than that layout's name is shown as
// A4.
QString lerLayout(const QString& armazenado, const CampoConfig&)
{
    const QString v = armazenado.trimmed();
    return v.isEmpty() || v == QLatin1String("BOBINA_80_MM") ? QStringLiteral("0") : QStringLiteral("1");
}

QString gravarLayout(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado == QLatin1String("0") ? QStringLiteral("BOBINA_80_MM") : QStringLiteral("FOLHA_A4");
}

// The interval lists: the number of the entry; blank leaves the list unchosen, an unknown number chooses the
// fallback entry.
QString lerIntervalo(const QString& armazenado, const CampoConfig& campo)
{
    const QString v = armazenado.trimmed();
    if (v.isEmpty())
        return QStringLiteral("-1");
    // Blank codes are skipped, so the empty entries of a list are not matched. In the minute lists
    // "20" is found at position 3, while "15" is not found and shows indiceOutro, position 2,
    // which is 10 minutes.
    for (int i = 0; i < campo.codigos.size(); ++i)
        if (!campo.codigos[i].isEmpty() && campo.codigos[i] == v)
            return QString::number(i);
    return QString::number(campo.indiceOutro);
}

// The conversion result is tested because a failed toInt gives 0, which would store the first
// entry. No choice, "-1", is stored as empty text, and lerIntervalo reads that back as "-1".
QString gravarIntervalo(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    return ok && p >= 0 && p < campo.codigos.size() ? campo.codigos[p] : QStringLiteral("");
}

// Builds an interval list whose entries show number and unit while the codes keep the bare number,
// as in "5 Minuto(s)" and "5". The parameter outro is the position shown for a stored number that
// is not in the list.
CampoConfig intervalo(const char* chave, const char* controle, const char* legenda, const char* grupo,
    std::initializer_list<const char*> numeros, const char* unidade, int outro)
{
    CampoConfig c = naAba(chave, controle, legenda, Controle::Lista, kAba, grupo);
    for (const char* n : numeros) {
        const QString numero = QString::fromUtf8(n);
        // A blank number gives a blank entry without the unit, but still takes a place in both
        // lists so that positions and codes stay aligned.
        c.itens << (numero.isEmpty() ? QString() : numero + QLatin1Char(' ') + QString::fromUtf8(unidade));
        c.codigos << numero;
    }
    c.padrao = QStringLiteral("-1");
    c.indiceOutro = outro;
    c.aoLer = lerIntervalo;
    c.aoGravar = gravarIntervalo;
    return c;
}

// The setting is a number of copies shown as a tick: "2" is ticked, and anything else, blank
// included, is unticked.
QString lerVias(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed() == QLatin1String("2") ? QStringLiteral("S") : QStringLiteral("N");
}

QString gravarVias(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado == QLatin1String("S") ? QStringLiteral("2") : QStringLiteral("1");
}

// The key holds the name of one computer, so the same stored value shows ticked on that machine
// and unticked on the others.
QString lerMaquina(const QString& armazenado, const CampoConfig&)
{
    return armazenado == Nome_Computador() ? QStringLiteral("S") : QStringLiteral("N");
}

// This computer manages the contingency queue; unticking clears it only when it was this computer.
QString gravarMaquina(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    if (mostrado == QLatin1String("S"))
        return Nome_Computador();
    // The stored name is read again at the time of saving. If it is another computer's, the null
    // string leaves it there, so saving unticked on one machine does not release the one in
    // charge; only its own name is replaced by empty text.
    return Le_Config_Silencioso(QStringLiteral("TXT"), campo.chave, false) == Nome_Computador() ? QStringLiteral("")
                                                                                                : QString();
}

// "N" is written only over a stored "S". Where the control was not in use, the null string leaves
// the storage as it was, so an unticked box does not create a value.
QString gravarUsaContingencia(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    if (mostrado == QLatin1String("S"))
        return QStringLiteral("S");
    return Le_Config_Silencioso(QStringLiteral("TXT"), campo.chave, false) == QLatin1String("S") ? QStringLiteral("N")
                                                                                                 : QString();
}

// The workstation's controls: their values live in its INI (load and save), never in CONFIG.
QString naoGravar(const QString&, const CampoConfig&, const ValoresTela&)
{
    return {};
}

// The reading and writing helpers share file and section, so the load and Grava_Estacao_NFCe
// cannot drift apart on where the values are kept.
QString iniEstacao(const char* chave)
{
    return Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QString::fromLatin1(chave));
}
void gravarIniEstacao(const char* chave, const QString& valor)
{
    Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QString::fromLatin1(chave), valor);
}
} // namespace

QList<CampoConfig> Campos_Aba_NFCe()
{
    QList<CampoConfig> c;
    c << marca("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA", "C_NFCe_Habilitada", "Habilitar NFCe", kAba);
    // The environment starts on homologation, so "-1" is never stored.
    c << com(lista("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", "C_NFCe_Ambiente", "Ambiente NFe:", kAba,
                 { "Produção", "Homologação" }, "", 1),
        lerAmbiente);
    c << com(codigos(lista("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA", "CB_TipoSincroniaNFC",
                         "Tipo de Sincronia no envio", kAba, { "SINCRONO", "ASSINCRONO" }),
                 { "SINCRONO", "ASSINCRONO" }, 0, "SINCRONO"),
        lerSincronia);
    c << marca("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_DANFCE_DETALHADA", "C_Danfe_Detalhada", "Danfe Detalhada", kAba, kLayout);
    c << marca("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_PREVER_DANFCE", "cbOpcoesExtras",
        ">> Exibir tela de opções antes da impressão (E-Mail, Visualizar Impressão, etc)", kAba, kLayout);
    // "10" is what the sale writes when it falls into contingency: the list does not show it and keeps it.
    c << codigos(lista("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", "C_Tipo_De_Contigencia", "Tipo de Contingencia:",
                     kAba,
                     { "1-Normal", "6-SEFAZ Virtual Nacional (SVCAN)", "7-SEFAZ Virtual do Rio Grande do Sul (SVCRS)",
                         "9-Off-Line", "10-Contingência Automática" }),
        { "1", "6", "7", "9" }, -1);
    // A branch that never saved the tab is proposed series 1 (the screen says it is not stored yet).
    c << com(texto("NOTA_FISCAL_CONSUMIDOR_SERIENF", "E_NFCe_Serie_Utilizada", "Série Utilizada", kAba, 0, "", "1"),
        lerSerie, gravarSerie);
    // No reading converter is given, only the writing one that strips the mask.
    c << com(texto("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL", "C_NrNFCe", "Nr. NFCe Inicial", kAba, 10),
        nullptr, gravarNumeroInicial);
    c << marca("NOTA_FISCAL_CONSUMIDOR-PERGUNTAR_SEMPRE_CPF_NA_NOTA", "C_PerguntarSempre_SeDeseja_CPF_NaNota",
        "Perguntar sempre se deseja CPF na NOTA", kAba);
    // Fixed to "N" in both directions by sempreN and gravarN.
    c << com(marca("NOTA_FISCAL_CONSUMIDOR_CONSULTA_ANTES_ENVIO", "C_Consultar_Antes_Envio",
                 "Consultar se NFC-e já existe na Sefaz antes de enviar", kAba),
        sempreN, gravarN);
    // The list has no entries: what it writes is always empty.
    CampoConfig certificado = naAba("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NOME_CERTIFICADO", "C_NFCe_Certificado",
        "Certificado Digital", Controle::ListaEditavel, kAba, "");
    certificado.aoGravar = gravarVazio;
    c << certificado;
    c << com(lista("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_LAYOUT_RTM", "CB_LayoutNFCPadrao", "Nome:", kAba,
                 { "Bobina 80mm (Mini Impressora Térmica)", "Folha A4 (Impressora Laser ou Jato de Tinta)" }, kLayout),
        lerLayout, gravarLayout);
    // Shared by the four minute lists, which therefore offer the same numbers. Their last
    // argument, 2, is the position of "10", so an unknown stored interval appears as 10 minutes.
    const std::initializer_list<const char*> minutos { "1", "5", "10", "20", "30", "40", "50", "60" };
    c << intervalo("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_CONTINGENCIA", "cbbTempoDeteccao",
        "Intervalo de tempo para detecção da contingência", kContingencia, minutos, "Minuto(s)", 2);
    c << intervalo("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_STATUS_SEFAZ", "cbbTempoConsulta",
        "Intervalo de tempo para consulta do status da sefaz", kContingencia, minutos, "Minuto(s)", 2);
    c << intervalo("NOTA_FISCAL_CONSUMIDOR_TEMPO_ENVIO_NOTAS", "cbbTempoEnvio", "Intervalo de tempo para envio das NFCs",
        kContingencia, minutos, "Minuto(s)", 2);
    c << intervalo("NOTA_FISCAL_CONSUMIDOR_TEMPO_ALERTA_CONTINGENCIA", "cbbTempoAlerta",
        "Intervalo de tempo para emitir Alertas do Envio", kContingencia, minutos, "Minuto(s)", 2);
    // In seconds, with numbers of its own: position 2 here is "3", so an unknown value appears as
    // 3 seconds.
    c << intervalo("NOTA_FISCAL_CONSUMIDOR_TEMPO_TENTATIVA_ENVIO", "CB_TentativasReenvio",
        "Intervalo entre tentativas de Reenvio", "", { "1", "2", "3", "4", "5", "10", "", "" }, "Segundo(s)", 2);
    c << com(marca("NFCE_QTD_VIAS_CONTINGENCIA", "chkViasContingencia", "Imprimir Contingência em 2 Vias", kAba,
                 kContingencia),
        lerVias, gravarVias);
    c << com(marca("NOTA_FISCAL_CONTINGENCIA_MAQUINA", "chkPcContingencia",
                 "Este computador será utilizado para Gerenciar as notas emitidas em contingência", kAba, kContingencia),
        lerMaquina, gravarMaquina);
    c << com(marca("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA", "chkUsaControleContingencia",
                 "Usar Controle de Contingência Automático", kAba, kContingencia),
        nullptr, gravarUsaContingencia);
    constexpr const char* kImpressao = "  Configurações de Impressão do DANFE  ";
    // This field and the next two are declared for the screen only. naoGravar keeps the general
    // save from storing them, and Ajusta_Carga_Aba_NFCe sets what they show.
    c << com(marca("TIPO_EMISSAO_NFCE", "rgEmissaoDireta", "Emitir e Imprimir NFC-e automaticamente ao concluir pedido",
                 kAba, kImpressao),
        nullptr, naoGravar);
    c << com(lista("TIPO_IMPRESSAO_NFCE", "rgImpressora", "  Impressora Padrão NFC-e  ", kAba,
                 { "Mostrar impressoras do Windows antes de imprimir", "Imprimir diretamente na impressora abaixo:" },
                 kImpressao, 0),
        nullptr, naoGravar);
    CampoConfig impressora
        = naAba("IMPRESSORA_PADRAO_NFCE", "C_Impressora", "Impressora:", Controle::ListaEditavel, kAba, kImpressao);
    impressora.aoGravar = naoGravar;
    c << impressora;
    return c;
}

// Goes with the mark serieNFCeNaoGravada: the series on the screen looks the same whether it is
// stored or only proposed.
QString Aviso_Serie_NFCe_Proposta()
{
    return QStringLiteral("Série proposta: esta filial ainda não gravou a série da NFC-e (sem ela a NFC-e sai na série "
                          "0). Grave a configuração para emitir nesta série.");
}

// Besides setting the screen, this may write to the workstation's INI, so merely loading the tab
// can leave defaults there.
void Ajusta_Carga_Aba_NFCe(ValoresTela& tela)
{
    // Asks the storage and not the screen, where lerSerie has already put "1" in place of a blank.
    tela.serieNFCeNaoGravada = Le_Config_Silencioso(QStringLiteral("TXT"),
        QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), false)
                                   .trimmed()
                                   .isEmpty();
    // The workstation's emission and printer: a workstation that never chose one is asked at every order,
    // and that choice is written at once.
    const QString impressora = iniEstacao("IMPRESSORA_PADRAO_NFCE");
    // Not const, unlike its neighbours, because a blank one is replaced by a default further down.
    QString tipoImpressao = iniEstacao("TIPO_IMPRESSAO_NFCE");
    const QString tipoEmissao = iniEstacao("TIPO_EMISSAO_NFCE");
    bool direta = false;
    // With all three blank, "1" is written, which means not emitting directly. The local
    // tipoEmissao stays blank, so the later test is skipped and direta remains false.
    if (impressora.isEmpty() && tipoImpressao.isEmpty() && tipoEmissao.isEmpty()) {
        gravarIniEstacao("TIPO_EMISSAO_NFCE", QStringLiteral("1"));
    } else {
        // Without an emission mode, naming a printer counts as choosing direct emission.
        direta = !impressora.isEmpty();
    }
    // A stored mode overrides that deduction. Here "0" means direct: a workstation with a printer
    // and mode "1" is shown unticked.
    if (!tipoEmissao.isEmpty())
        direta = tipoEmissao == QLatin1String("0");
    tela.definir(QStringLiteral("rgEmissaoDireta"), direta ? QStringLiteral("S") : QStringLiteral("N"));
    if (tipoImpressao.isEmpty()) {
        tipoImpressao = QStringLiteral("0");
        // The default is written back, so this key is no longer blank at the next load.
        gravarIniEstacao("TIPO_IMPRESSAO_NFCE", tipoImpressao);
    }
    tela.definir(QStringLiteral("rgImpressora"), tipoImpressao);
    tela.definir(QStringLiteral("C_Impressora"), impressora);
    // Emitting directly leaves no options screen.
    if (direta)
        tela.definir(QStringLiteral("cbOpcoesExtras"), QStringLiteral("N"));
}

// The NF tab is checked first and its refusal is returned as it is, so a problem with the printer
// appears only when that tab is in order.
std::optional<RecusaConfig> Verifica_Abas_Notas(const ValoresTela& tela)
{
    if (const auto recusa = Verifica_Aba_NF(tela))
        return recusa;
    // Position "1" prints straight to the named printer, so a name is required. With position "0"
    // a blank printer is accepted.
    if (tela.valor(QStringLiteral("rgImpressora")) == QLatin1String("1")
        && tela.valor(QStringLiteral("C_Impressora")).trimmed().isEmpty())
        return RecusaConfig { QStringLiteral("Informe a impressora da NFC-e ou selecione outra opção de impressão."),
            QStringLiteral("IMPRESSORA NFC-E"), QStringLiteral("NFC-e"), QStringLiteral("C_Impressora") };
    return std::nullopt;
}

// Has to be called as part of saving the screen: the three fields store nothing by themselves, and
// their changes would be lost without it.
void Grava_Estacao_NFCe(const ValoresTela& tela)
{
    // Ticked is stored as "0" and unticked as "1", the sense Ajusta_Carga_Aba_NFCe expects when it
    // reads the key.
    gravarIniEstacao("TIPO_EMISSAO_NFCE",
        tela.valor(QStringLiteral("rgEmissaoDireta")) == QLatin1String("S") ? QStringLiteral("0") : QStringLiteral("1"));
    const QString posicao = tela.valor(QStringLiteral("rgImpressora"));
    // A list with no choice is stored as "0", the same default the load uses.
    gravarIniEstacao("TIPO_IMPRESSAO_NFCE", posicao.isEmpty() ? QStringLiteral("0") : posicao);
    // The name is written even when blank, which clears a printer chosen before. The two keys
    // above are filled by then, so the next load does not take the workstation for one that never
    // chose.
    gravarIniEstacao("IMPRESSORA_PADRAO_NFCE", tela.valor(QStringLiteral("C_Impressora")));
}

} // namespace pellurix
