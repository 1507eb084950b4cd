#pragma once

#include "shared/core/Sessao.h"

#include <QString>
#include <QStringList>

namespace pellurix {

// Working folders of the electronic invoices (computed by Inicializa_Variaveis_Globais, created by the
// routines that write into them); the XML folders follow the logged branch ("...Filial01").
struct PastasFiscais {
    QString sPastaNFeLog20;
    QString sPastaNFSeLog20;
    QString sPastaNFCeLog20;
    QString sPastaXmlNFe;
    QString sPastaXmlNFCe;
    QString sPastaXmlNFSe;
};
inline PastasFiscais& pastasFiscais()
{
    return estadoDaSessao<PastasFiscais>();
}

// Version text of the running program, built at start-up; the product line and the caption made of
// both ("Pellurix Liberação : 2024.001.005").
struct VersaoPrograma {
    QString sVersaoSistema;
    QString sRegistroVersao;
    QString sTituloVersao;
};
inline VersaoPrograma& versaoPrograma()
{
    return estadoDaSessao<VersaoPrograma>();
}

// A version text as a number: points removed, cut to its first seven characters; 0 when empty or not a
// number. So versions that differ only in their last three digits are equal.
qint64 Numero_Versao(const QString& versao);

// Fills the path globals and run flags of the session from the program folder and the logged branch:
// the electronic-invoice folders (computed only; their writers create them), the button images, the
// colours and the remote-printing flag; asks the registry's debugging switch for the user; and, on a
// remote installation, copies the machine-local INI into "Matriz\" when the copy is missing. Runs at
// start-up, again before the main menu and at every logon. True.
bool Inicializa_Variaveis_Globais();

// Folder of the executable + the name + "\"; a blank name gives the folder itself.
QString Pasta_Do_Executavel(const QString& subpasta);

// The names of the button images of "Imagens\" ("Cad_Gravar" ...), each loaded as "<name>.bmp".
const QStringList& Nomes_Imagens_Botoes();

} // namespace pellurix
