/*
 * Picks the printer for each kind of job from the machine INI, the run-time names and the
 * installed list, and keeps a few related workstation settings. Its state sits in function-local
 * statics: the printer source, the current printer name and the names in use. A picker that falls
 * back to a keyword search over the installed names also makes its find the current printer.
 * Replacing the source forgets the current printer but leaves the names in use alone.
 */
#include "shared/impressoras/Impressoras.h"

#include "platform/Caminhos.h"
#include "platform/PortaSerial.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QFileInfo>

namespace pellurix {

namespace {
std::unique_ptr<FonteImpressoras>& fonte()
{
    static std::unique_ptr<FonteImpressoras> f;
    return f;
}

QString& atual()
{
    static QString nome;
    return nome;
}

const QString kGeral = QStringLiteral("GERAL");

// A std::exception from the read becomes an empty value, which the callers take as a switch that
// is off or a printer that is not set.
QString lerMaquina(const QString& chave)
{
    try {
        return Le_Config_Ini(Arquivo_Ini_Maquina_Local(), kGeral, chave);
    } catch (const std::exception&) {
        return {};
    }
}

bool contemAlguma(const QString& nome, std::initializer_list<const char*> palavras)
{
    const QString maiusculo = nome.toUpper();
    for (const char* p : palavras) {
        if (maiusculo.contains(QLatin1String(p)))
            return true;
    }
    return false;
}

// The words are looked for anywhere in the upper-cased name, so "Sala lx 2" is turned down because
// of LX.
bool foraDaListaCompleta(const QString& nome)
{
    return !contemAlguma(
        nome, { "ONENOTE", "ELGIN", "T20", "BEMATECH", "PDF", "LX", "XPS", "ZEBRA", "ETIQUETA", "ZDESIGNER" });
}
bool foraDaListaCurta(const QString& nome)
{
    return !contemAlguma(nome, { "ELGIN", "T20", "BEMATECH", "LX", "ZEBRA", "ETIQUETA", "ZDESIGNER" });
}

QString primeiraQue(bool (*aceita)(const QString&))
{
    for (const QString& nome : Impressoras_Instaladas()) {
        if (aceita(nome))
            return nome;
    }
    return {};
}

bool remoto()
{
    return sessao().sInstalacaoRemota == QLatin1String("OK");
}
} // namespace

void definirFonteImpressoras(std::unique_ptr<FonteImpressoras> nova)
{
    fonte() = std::move(nova);
    // The name came from the former source's printers; once it is cleared, Impressora_Atual asks
    // the new source for its default.
    atual().clear();
}

QStringList Impressoras_Instaladas()
{
    return fonte() ? fonte()->nomes() : QStringList();
}

bool Existe_Impressora_Instalada()
{
    return !Impressoras_Instaladas().isEmpty();
}

QString Impressora_Atual()
{
    // The default is returned without being stored, so the source is asked again at each call
    // until Define_Impressora_Atual sets a name.
    if (atual().isEmpty() && fonte())
        return fonte()->padrao();
    return atual();
}

void Define_Impressora_Atual(const QString& nome)
{
    atual() = nome;
}

ImpressorasEmUso& impressorasEmUso()
{
    static ImpressorasEmUso emUso;
    return emUso;
}

QString Retorna_Impressora_Grafica()
{
    ImpressorasEmUso& emUso = impressorasEmUso();
    // With the switch on, the stored name is final: a blank one is returned as empty and no search
    // follows.
    if (!remoto() && lerMaquina(kUsaGraficaPreferencial) == QLatin1String("S")) {
        emUso.sImpressoraGraficaPreferencial = lerMaquina(kGraficaPreferencial);
        return emUso.sImpressoraGraficaPreferencial;
    }
    if (!emUso.sImpressoraGraficaPreferencial.isEmpty())
        return emUso.sImpressoraGraficaPreferencial;
    const QString padrao = Impressora_Atual();
    if (!padrao.isEmpty() && foraDaListaCompleta(padrao))
        return padrao;
    // Two passes, the stricter first. With only "Etiqueta 1" and "PDF" installed, the first pass
    // rejects both and the second returns "PDF".
    for (auto aceita : { foraDaListaCompleta, foraDaListaCurta }) {
        const QString nome = primeiraQue(aceita);
        if (!nome.isEmpty()) {
            Define_Impressora_Atual(nome);
            return nome;
        }
    }
    return {};
}

QString Retorna_Impressora_Matricial()
{
    if (lerMaquina(kUsaMatricialPreferencial) != QLatin1String("S"))
        return {};
    impressorasEmUso().sImpressoraMatricialPreferencial = lerMaquina(kMatricialPreferencial);
    return impressorasEmUso().sImpressoraMatricialPreferencial;
}

QString Retorna_Impressora_NFCe()
{
    ImpressorasEmUso& emUso = impressorasEmUso();
    // With the flag off the run-time name is cleared as well, not just the result.
    emUso.sImpressoraNFCe = emUso.bUsaImpressoraNFCe ? lerMaquina(kImpressoraNFCe) : QString();
    return emUso.sImpressoraNFCe;
}

QString Seleciona_Impressora_NFCe()
{
    // This call resets the run-time name, so a printer found by an earlier search is not
    // remembered: the search runs again whenever the INI gives none.
    if (!Retorna_Impressora_NFCe().isEmpty())
        return impressorasEmUso().sImpressoraNFCe;
    for (const QString& nome : Impressoras_Instaladas()) {
        if (contemAlguma(nome, { "ELGIN", "T20", "BEMATECH" })) {
            Define_Impressora_Atual(nome);
            impressorasEmUso().sImpressoraNFCe = nome;
            return nome;
        }
    }
    return {};
}

bool Grava_Ultimo_Layout_Impressao(int posicao)
{
    try {
        // Remote mode uses another file, section and key; Le_Ultimo_Layout_Impressao has to branch
        // the same way to find what is written here.
        if (remoto())
            Grava_Config_Ini(Caminho_Ini_Local(), QStringLiteral("Impressora"), QStringLiteral("Impressora-Layout"),
                QString::number(posicao));
        else
            Grava_Config_Ini(
                Arquivo_Ini_Maquina_Local(), kGeral, QStringLiteral("ULTIMO_LAYOUT_IMPRESSAO"), QString::number(posicao));
    } catch (const std::exception&) {
        // The remembered layout is a convenience: the print goes on without it.
    }
    return true;
}

int Le_Ultimo_Layout_Impressao()
{
    try {
        const QString valor = remoto()
            ? Le_Config_Ini(Caminho_Ini_Local(), QStringLiteral("Impressora"), QStringLiteral("Impressora-Layout"))
            : Le_Config_Ini(Arquivo_Ini_Maquina_Local(), kGeral, QStringLiteral("ULTIMO_LAYOUT_IMPRESSAO"));
        // toInt gives 0 for text that is not a number, so an unset key and a failed read both end
        // as position 0.
        return valor.trimmed().toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

QStringList Portas_Gaveta()
{
    QStringList portas;
    // Port numbers can have gaps, so all 64 are tried instead of stopping at the first one absent.
    for (int n = 1; n <= 64; ++n) {
        if (QFileInfo::exists(plataforma::dispositivoDaPorta(n)))
            portas << QStringLiteral("COM") + QString::number(n);
    }
    for (const QString& nome : Impressoras_Instaladas())
        portas << QStringLiteral("RAW:") + nome;
    return portas;
}

const QStringList& Modelos_Gaveta()
{
    static const QStringList modelos = { QStringLiteral("ppCustomPos"), QStringLiteral("ppEscBematech"),
        QStringLiteral("ppEscDaruma"), QStringLiteral("ppEscDiebold"), QStringLiteral("ppEscEpsonP2"),
        QStringLiteral("ppEscPosEpson"), QStringLiteral("ppEscPopStar"), QStringLiteral("ppEscVox"),
        QStringLiteral("ppEscZjiang"), QStringLiteral("ppEscTexto") };
    return modelos;
}

int Item_Que_Contem(const QStringList& itens, const QString& texto)
{
    // Every string contains the empty one, so without this test an empty text would select item 0.
    if (texto.isEmpty())
        return -1;
    for (int i = 0; i < itens.size(); ++i) {
        // Substring match with case: "COM1" is also found in "COM10", and the earlier entry wins.
        if (itens[i].contains(texto))
            return i;
    }
    return -1;
}

} // namespace pellurix
