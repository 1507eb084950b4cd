/*
 * Builds the field declarations for the fiscal printer and for the card-payment waiting times, as
 * lists of CampoConfig records. Campos_Aba_Ecf returns its fields as the helpers make them, while
 * everything in Campos_Ini_Ecf has also passed through doIni, directly or by way of doUsuario. The
 * waiting times start as rows in Tempos_Tef, which Campos_Ini_Ecf turns into one field per row,
 * and the printer ports come from Portas_Impressora_Fiscal. Where a choice is stored as a code,
 * captions and codes are two parallel lists matched by position.
 */
#include "config/DeclaracaoCampos.h"
#include "shared/ini/PortaImpressoraFiscal.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaEcf = "ECF / TEF";
// Display text only: it is passed as the group caption, and no path is taken from it here.
constexpr const char* kGrupoLocal = "Configurações locais (c:\\Pellurix\\Matriz\\Local_User_xxxx.ini)";
constexpr const char* kImpFiscal = "Imp_Fiscal";

// The model is stored as its number; the list is searched by the entry's first two characters.
QString lerModelo(const QString& armazenado, const CampoConfig& campo)
{
    // toInt() gives 0 for blank or non-numeric text, so such a value ends as "00" and selects "00
    // - Nenhuma". A stored "1" becomes "01" and finds "01 - Bematech"; without the padding it
    // would match no entry's first two characters.
    return Ler_Codigo(QString::number(armazenado.trimmed().toInt()).rightJustified(2, QLatin1Char('0')), campo);
}

CampoConfig doUsuario(CampoConfig c)
{
    // Ties a field to the name Imp_Fiscal in one place. A field that belongs under another name,
    // such as Filial with "FilialEcf", calls doIni itself.
    return doIni(c, kImpFiscal);
}
} // namespace

const QList<TempoTef>& Tempos_Tef()
{
    // The lambda runs on the first call and the list then lives until the program ends, so the
    // returned reference stays valid.
    static const QList<TempoTef> tempos = [] {
        const struct {
            // All four columns have the same type, so two swapped values in a new row would still
            // compile.
            const char *chave, *legenda, *sugestao, *padrao;
        } linhas[] = {
            { "PROCURANDO_INTPOS", "Tempo Milissegundos Procurando INTPOS (Sugestão=500)", "500", "3000" },
            { "ESPERA_RESPOSTA_TEF", "Tempo Milissegundos para  Resposta TEF (Sugestão=1000)", "1000", "5000" },
            { "PROCESSAR_PAGTO_TRANSA_TEF", "Tempo Milissegundos para Processar Pgto Transação do TEF (Sugestão=2000)",
                "2000", "7000" },
            { "PAGTO_TEF", "Tempo Milissegundos para Pgto TEF (Sugestão=500)", "500", "1000" },
            { "FORMAR_PAGTO", "Tempo Milissegundos para Formar Pgto TEF (Sugestão=500)", "500", "1000" },
            { "ADMTEF_VENDA", "Tempo Milissegundos para Administradora TEF Venda (Sugestão=500)", "500", "1000" },
            { "TOTAL_DESCONTOS", "Tempo Milissegundos para Total Descontos (Sugestão=500)", "500", "1000" },
            { "VENDA_ECF", "Tempo Milissegundos para Venda ECF (Sugestão=500)", "500", "1000" },
            { "PLANO_PAGAMENTO_CARTAO", "Tempo Milissegundos para Plano Pgto Cartão (Sugestão=500)", "500", "1000" },
            { "PLANO_PAGAMENTO_CHEQUE", "Tempo Milissegundos para Plano Pgto Cheque (Sugestão=500)", "500", "1000" },
            { "MODIFICAR_FORMAS_PAGTO", "Tempo Milissegundos para Formas Pgto (Sugestão=500)", "500", "1000" },
            { "CHECA_ESTRURA_BD", "Tempo Milissegundos para Checar Estrutura BD (Sugestão=10)", "10", "1000" },
            { "ID_DOC_VENDA", "Tempo Milissegundos para ID_DOC_VENDA (Sugestão=10)", "10", "1000" },
            { "VENDA_MYSQL", "Tempo Milissegundos para Venda MYSQL (Sugestão=10)", "10", "1000" },
            { "ACRESCIMOS_VENDA", "Tempo Milissegundos para Acrescimos Venda (Sugestão=10)", "10", "1000" },
            { "SEG_EXIBE_MENSAGEM", "Tempo Segundos para Exibir Mensagem (Sugestão=1)", "1", "1" },
        };
        QList<TempoTef> lista;
        for (const auto& l : linhas) {
            // The prefix goes on every row: "PAGTO_TEF" becomes "TEF_TEMPO_TEF_MS_PAGTO_TEF".
            // SEG_EXIBE_MENSAGEM gets it too although its caption speaks of seconds, so take the
            // unit from the caption and not from the MS in the key.
            lista << TempoTef { QStringLiteral("TEF_TEMPO_TEF_MS_") + QString::fromUtf8(l.chave),
                QString::fromUtf8(l.legenda), QString::fromUtf8(l.sugestao), QString::fromUtf8(l.padrao) };
        }
        return lista;
    }();
    return tempos;
}

QList<CampoConfig> Campos_Aba_Ecf()
{
    // The keys start with Imp_Fiscal like many in Campos_Ini_Ecf, but these fields do not go
    // through doUsuario; the prefix alone does not tell which list a field belongs to.
    return {
        texto("Imp_Fiscal-Rodape_1", "C_Rodape1", "Mensagem promocional 1", kAbaAbaEcf, 50),
        texto("Imp_Fiscal-Rodape_2", "C_Rodape2", "Mensagem promocional 2", kAbaAbaEcf, 50),
        texto("Imp_Fiscal-Req_Rodape_1", "C_Rod_Req1", "Mensagem prom. requis. 1", kAbaAbaEcf, 50),
        texto("Imp_Fiscal-Req_Rodape_2", "C_Rod_Req2", "Mensagem prom. requis. 2", kAbaAbaEcf, 50),
        marca("Imp_Fiscal-Baixar_Estoque", "C_BaixarEstECF", "Baixar estoque após emitir cupom fiscal", kAbaAbaEcf),
        marca("Imp_Fiscal-Bx_Est_Apos_Rec_Cx", "C_BxEstVenda", "Baixar estoque após o recebimento da venda no caixa",
            kAbaAbaEcf),
        marca("Imp_Fiscal-Alt_Fpgto_TEF_remoto", "C_AltFpgtoRemoto",
            "Emitir Alterar Forma de Pagamento no Tef remoto sem cancelar Cupom Fiscal", kAbaAbaEcf),
    };
}

QList<CampoConfig> Campos_Ini_Ecf()
{
    CampoConfig porta = texto("Imp_Fiscal-Porta_Leitor", "C_PortaLeitor",
        "Porta usada para o leitor de Codigo de Barras Serial :", "Diversos / Produtos");
    porta.tipo = Controle::ListaEditavel;
    porta.itens = { QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
        QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8") };
    // Captions and codes must grow together and in the same order. Each code is also the first two
    // characters of its caption, which lerModelo depends on, so a new model needs a two-digit
    // number in front.
    CampoConfig modelo = codigos(lista("Imp_Fiscal-Impressora", "C_ImpressoraFiscal", "Marca/Modelo ECF", kAbaAbaEcf,
                                     { "00 - Nenhuma", "01 - Bematech", "10 - Elgin 600 (COM CAT52)", "11 - Daruma",
                                         "12 - Epson", "15 - Urano 1Fit Logger" },
                                     kGrupoLocal, 0),
        { "00", "01", "10", "11", "12", "15" }, 0, "00");
    // Assigned after codigos() has returned, so this reader stays whatever the helper set.
    modelo.aoLer = lerModelo;
    // The port is stored as the fiscal-printer routines number it; an unknown value shows "Nenhuma".
    CampoConfig portaEcf
        = codigos(lista("Imp_Fiscal-Porta", "C_PortaECF", "Porta ECF", kAbaAbaEcf, {}, kGrupoLocal, 0), {}, 0, "0");
    // Name and number are appended in the same pass, which keeps the two lists equal in length and
    // order. A port's number need not be its position in the list.
    for (const PortaImpressoraFiscal& p : Portas_Impressora_Fiscal()) {
        portaEcf.itens << p.nome;
        portaEcf.codigos << QString::number(p.codigo);
    }

    QList<CampoConfig> c {
        doUsuario(porta),
        doUsuario(lista("Imp_Fiscal-Tipo_Leitor", "C_TipoLeitor", " Tipo do leitor de código de barras a ser usado ",
            "Diversos / Produtos", { "Leitor de teclado", "Leitor Serial Spectra-Physics-VS1200" }, "", 0)),
        doUsuario(lista("Imp_Fiscal-Foco_Leitor", "RG_Foco_Leitor", "Foco leitor de código de barras",
            "Diversos / Produtos", { "Código de Barras", "Quantidade" }, "", 0)),
        doUsuario(marca("Imp_Fiscal-ECFTEF", "C_ImpFiscalTEF", "Usar TEF", kAbaAbaEcf, kGrupoLocal)),
    };
    c << Campos_Ini_Visual();
    c << QList<CampoConfig> {
        doUsuario(lista("Imp_Fiscal-Termica", "C_EcfTermica", "Tipo impressora fiscal ", kAbaAbaEcf,
            { "Nenhum", "Matricial", "Termica" }, kGrupoLocal, 0)),
        doUsuario(modelo),
        doUsuario(codigos(lista("Imp_Fiscal-TIPO_TEF", "C_Tipo_TEF", "Tipo TEF", kAbaAbaEcf,
                              { "P - PayGo/Discado Normal", "D - Dedicado (Tipo GetNet)" }, kGrupoLocal, 0),
            { "PAYGO", "DEDICADO" }, 0, "DEDICADO")),
        doUsuario(marca("Checar_Papel_ECF", "C_ChecarPapel", "Checar status do papel", kAbaAbaEcf, kGrupoLocal)),
        doUsuario(portaEcf),
        doIni(texto("Filial", "C_CodFilial", "Codigo Filial", "FTP - Protocolo Transf. de Arquivos", 2), "FilialEcf"),
    };
    // A row added to Tempos_Tef becomes a field here with no further change. Key, control and
    // caption start blank and are filled from the row, giving controls such as
    // "C_TEF_TEMPO_TEF_MS_VENDA_ECF". The limit of 4 characters allows waits up to 9999.
    for (const TempoTef& t : Tempos_Tef()) {
        CampoConfig tempo = doUsuario(texto("", "", "", kAbaAbaEcf, 4, "Tempo de Espera (TEF)"));
        tempo.chave = t.chave;
        tempo.controle = QStringLiteral("C_") + t.chave;
        tempo.legenda = t.legenda;
        // The field's default is the suggested figure, not t.padrao: 500 for PROCURANDO_INTPOS,
        // whose padrao is 3000.
        tempo.padrao = t.sugestao;
        tempo.aoLer = Ler_Digitos_Ou_Padrao;
        c << tempo;
    }
    // The code is the bare number, "9600" for the caption "9600 bps".
    c << doUsuario(codigos(lista("Imp_Fiscal-Velocidade", "cbVelocidade_ECF", "Velocidade", kAbaAbaEcf,
                               { "9600 bps", "19200 bps", "57600 bps", "115200 bps" }, kGrupoLocal, 0),
        { "9600", "19200", "57600", "115200" }, 0));
    return c;
}

} // namespace pellurix
