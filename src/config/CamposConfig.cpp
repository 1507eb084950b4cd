/*
 * Converts field values between their stored and shown text and assembles the declared fields of
 * the tabs into the tables that loading and saving walk. The readers and writers are plain
 * functions that the declarations point to, so a field's behaviour is chosen where it is declared.
 * The block list and the two INI lists are each built once, on first use, and then stay fixed. The
 * lookups by control name hand out pointers into those lists, so their elements must not move.
 */
#include "config/CamposConfig.h"

#include "config/AbasFormularios.h"
#include "config/AbasNotas.h"

namespace pellurix {

QList<CampoConfig> Campos_Gaveta_Declarados();

// A missing control reads as empty text, which is no number, so it gives -1 just as a list without
// a choice does.
int ValoresTela::posicao(const QString& controle) const
{
    bool ok = false;
    const int p = valores.value(controle).toInt(&ok);
    return ok ? p : -1;
}

QString Ler_Marca(const QString& armazenado, const CampoConfig&)
{
    return armazenado == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

QString Ler_Marca_Salvo_N(const QString& armazenado, const CampoConfig&)
{
    // A blank or missing value counts as ticked. The blanks are trimmed first, so "N " unticks the
    // box, while Ler_Marca compares the text untrimmed.
    return armazenado.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S");
}

QString Ler_Posicao(const QString& armazenado, const CampoConfig& campo)
{
    bool ok = false;
    // With three entries, "2" chooses the last one, while "3", "-4" and "abc" all show "-1".
    const int p = armazenado.trimmed().toInt(&ok);
    // A stored position that is no whole number, or beyond the list, chooses nothing.
    return ok && p >= 0 && p < campo.itens.size() ? QString::number(p) : QStringLiteral("-1");
}

QString Ler_Codigo(const QString& armazenado, const CampoConfig& campo)
{
    // The match is exact, capitals and blanks included. With codes "A" and "B", a stored "b" is
    // not found and falls to indiceOutro.
    const int p = campo.codigos.indexOf(armazenado);
    return QString::number(p >= 0 ? p : campo.indiceOutro);
}

QString Ler_Ou_Padrao(const QString& armazenado, const CampoConfig& campo)
{
    return armazenado.trimmed().isEmpty() ? campo.padrao : armazenado;
}

QString Ler_Digitos_Ou_Padrao(const QString& armazenado, const CampoConfig& campo)
{
    const QString semBrancos = QString(armazenado).remove(QLatin1Char(' '));
    return semBrancos.isEmpty() ? campo.padrao : semBrancos;
}

QString Gravar_Posicao(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    // No choice and the first entry are both stored as "0", so the two cannot be told apart on the
    // next load.
    return QString::number(ok && p >= 0 ? p : 0);
}

QString Gravar_Codigo(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    return ok && p >= 0 && p < campo.codigos.size() ? campo.codigos[p] : campo.codigoSemEscolha;
}

QString Gravar_Aparado(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado.trimmed();
}

QString Gravar_Linha_Coluna(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return QString(mostrado).remove(QLatin1Char(' '));
}

bool Linha_Coluna_Valida(const QString& mostrado)
{
    // Nine digits is the limit because 999999999 still fits a 32-bit int, which ten digits may
    // not. "5  " passes as "5", and blanks alone are refused.
    const QString digitos = QString(mostrado).remove(QLatin1Char(' '));
    if (digitos.isEmpty() || digitos.size() > 9)
        return false;
    // Comparing with '0' and '9' refuses signs and also the digits of other scripts, which
    // QChar::isDigit would accept.
    for (const QChar c : digitos) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

const QList<BlocoConfig>& Blocos_Configuracao()
{
    static const QList<BlocoConfig> blocos = [] {
        const struct {
            int numero;
            const char *andamento, *nome, *titulo, *aba;
        } linhas[] = {
            { 1, "Geral", "Geral", "ERRO ABA GERAL", "Geral" },
            { 2, "Empresa", "Empresa", "ERRO ABA EMPRESA", "Empresa" },
            { 3, "ECF", "ECF", "ERRO ABA ECF", "ECF / TEF" },
            { 4, "NF", "NF", "ERRO ABA NF", "NF" },
            { 5, "NFC-e", "NFC-e", "ERRO ABA NFC-e", "NFC-e" },
            { 6, "NFS-e", "NFS-e", "ERRO ABA NFS-e", "NFS-e" },
            { 7, "Pedido", "Pedido", "ERRO ABA PEDIDO", "Pedido" },
            { 8, "O.S.", "O.S.", "ERRO ABA O.S.", "O.S." },
            { 9, "Boletas / Duplicatas", "Boletas / Duplicatas", "ERRO BOLETAS / DUPLICATAS",
                "Boletas / Duplicatas" },
            { 10, "Boletas c/ cód. de barras", "Financeiro", "ERRO ABA FINANCEIRO", "Boletas c/ cód. de barras" },
            { 11, "Cheque", "Cheque", "ERRO CHEQUE", "Cheque" },
            { 12, "Etiquetas", "Etiquetas", "ERRO ABA ETIQUETAS", "Etiquetas" },
            { 13, "Diversos / Produtos", "Diversos / Produtos", "ERRO ABA DIVERSOS / PRODUTOS",
                "Diversos / Produtos" },
            { 14, "TEF - Transf. Eletr. de Fundos", "", "", "" },
            { 15, "FTP - Protocolo Transf. de Arquivos", "FTP", "ERRO ABA FTP",
                "FTP - Protocolo Transf. de Arquivos" },
            { 16, "Sintegra", "Sintegra", "ERRO ABA SINTEGRA", "Sintegra" },
        };
        QList<BlocoConfig> lista;
        for (const auto& l : linhas) {
            lista << BlocoConfig { l.numero, QString::fromUtf8(l.andamento), QString::fromUtf8(l.nome),
                QString::fromUtf8(l.titulo), QString::fromUtf8(l.aba), {} };
        }
        // The index is the block number less one. Index 13, block 14, gets no fields and keeps its
        // place so that the later numbers still fit.
        lista[0].campos = Campos_Aba_Geral();
        lista[1].campos = Campos_Aba_Empresa();
        lista[2].campos = Campos_Aba_Ecf();
        lista[3].campos = Campos_Aba_NF();
        lista[4].campos = Campos_Aba_NFCe();
        lista[5].campos = Campos_Aba_NFSe();
        lista[6].campos = Campos_Aba_Pedido();
        lista[7].campos = Campos_Aba_OS();
        lista[8].campos = Campos_Aba_Boletos();
        lista[9].campos = Campos_Aba_BoletosBarras();
        lista[10].campos = Campos_Aba_Cheque();
        lista[11].campos = Campos_Aba_Etiquetas();
        lista[12].campos = Campos_Aba_Diversos() + Campos_Aba_Oculta();
        lista[14].campos = Campos_Aba_FTP();
        lista[15].campos = Campos_Aba_Sintegra();
        return lista;
    }();
    return blocos;
}

const QList<CampoConfig>& Campos_Ini_Usuario()
{
    static const QList<CampoConfig> campos = Campos_Ini_Ecf();
    return campos;
}

const QList<CampoConfig>& Campos_Gaveta()
{
    static const QList<CampoConfig> campos = Campos_Gaveta_Declarados();
    return campos;
}

QList<const CampoConfig*> Todos_Campos_Config()
{
    // The pointers stay valid because they point into static lists, but the list of pointers is
    // rebuilt at each call, and so at each Campo_Config search.
    QList<const CampoConfig*> todos;
    for (const BlocoConfig& b : Blocos_Configuracao()) {
        for (const CampoConfig& c : b.campos)
            todos << &c;
    }
    for (const CampoConfig& c : Campos_Ini_Usuario())
        todos << &c;
    for (const CampoConfig& c : Campos_Gaveta())
        todos << &c;
    return todos;
}

const CampoConfig* Campo_Config(const QString& controle)
{
    for (const CampoConfig* c : Todos_Campos_Config()) {
        if (c->controle == controle)
            return c;
    }
    return nullptr;
}

} // namespace pellurix
