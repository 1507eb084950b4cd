/*
 * Supplies the small lookups and conversions the entry screen's rules share. Settings are read
 * from the "TXT" configuration group, the issuing state feeds the local clock, and page changes
 * pass through a permission flag held in the note.
 */
#include "nfe/entry/NotaEntrada.h"

#include "dfe/core/texto/FusoHorario.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {

QString Config_NF(const QString& chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), chave, false);
}

QString Config_NF_Filial(const QString& chave, const QString& filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, filial, false);
}

QString Texto_Operacao(int indice)
{
    switch (indice) {
    case 0:
        return QStringLiteral("Entrada");
    case 1:
        return QString::fromUtf8("Saída");
    default:
        return {};
    }
}

// The index is zero-based while the text's number is one higher: 3 gives "4-Devolução". Outside 0
// to 3, including -1 for no selection, the text is empty.
QString Texto_Finalidade_NFe(int indice)
{
    static const QStringList textos { QStringLiteral("1-Normal"), QStringLiteral("2-Complementar"),
        QStringLiteral("3-de Ajuste"), QString::fromUtf8("4-Devolução") };
    return indice >= 0 && indice < textos.size() ? textos.at(indice) : QString();
}

QString UF_Empresa(const NotaEntrada& nota)
{
    return Config_NF_Filial(QStringLiteral("Empresa-UF"), QString::number(nota.cab.filialEmitente)).trimmed().toUpper();
}

QDateTime Agora_Na_UF_Emitente(const NotaEntrada& nota)
{
    return dfe::HoraNaUF(plataforma::agora(), UF_Empresa(nota));
}

// Tests only the first character, so a combo text with a description after the digit also matches;
// an empty CRT gives false.
bool Regime_Simples(const NotaEntrada& nota)
{
    return nota.cab.crt.startsWith(QLatin1Char('1'));
}

bool Config_CRT_Simples()
{
    return Config_NF(QStringLiteral("Nota_Fiscal_Eletronica_CRT")).trimmed() == QLatin1String("1");
}

void Muda_Pagina(NotaEntrada& nota, int pagina)
{
    // The flag ends false even if it was true before the call.
    nota.trocaAbaPermitida = true;
    nota.pagina = pagina;
    nota.trocaAbaPermitida = false;
}

bool Permite_Troca_Pagina(const NotaEntrada& nota)
{
    if (nota.pagina == PaginaPasso4 || nota.pagina == PaginaPasso5)
        return false;
    return nota.trocaAbaPermitida;
}

} // namespace pellurix::nfe
